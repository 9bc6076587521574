#include "book/bookplaces.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "book/book.h"

const char* const kNoBook = "none";

namespace {

// The layout "make install" gives: bin/quorvath and share/quorvath/.
const char* const kInstalledBook = "share/quorvath/Quorvath.obk";
// The Polyglot book a Debian user already has.
const char* const kDebianBook = "/usr/share/games/gnuchess/book.bin";

}  // namespace

std::vector<std::string> bookPlaces(const std::string& executableFolder) {
  std::vector<std::string> places = {kBookFileName};
  if (!executableFolder.empty()) {
    places.push_back(executableFolder + "/../" + kInstalledBook);
    places.push_back(executableFolder + "/" + kInstalledBook);
  }
  places.push_back(kDebianBook);
  return places;
}

std::string bookOfOptionValue(const std::string& value) { return value == kBookFileName ? "" : value; }

std::string executableFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  const std::string exe(path, std::size_t(n));
  const std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string firstRegularFile(const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    struct stat st;
    // A folder or a FIFO of that name is passed over: reading a FIFO would wait.
    if (stat(place.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return place;
  }
  return "";
}
