// A private directory for the files a test writes, removed with everything in
// it when the test ends.
#ifndef QUORVATH_TESTS_TEMPDIR_H
#define QUORVATH_TESTS_TEMPDIR_H

#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/quorvath-positions-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // Writes the bytes to a file of that name and returns its full path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string full = path_ + "/" + name;
    FILE* f = fopen(full.c_str(), "wb");
    if (f != nullptr) {
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    return full;
  }

 private:
  std::string path_;
};

// A writable copy of a path, since the reader lowers the name in place.
inline std::vector<char> mutableName(const std::string& s) {
  return std::vector<char>(s.c_str(), s.c_str() + s.size() + 1);
}

// The name as the reader leaves it: lower-cased.
inline std::string lowered(std::string s) {
  for (char& c : s) c = (char)tolower((unsigned char)c);
  return s;
}

#endif
