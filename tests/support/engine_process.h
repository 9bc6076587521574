// Runs a program as a child process with pipes on its standard input and
// output, for end-to-end tests. Every read and wait has a timeout, so a stuck
// engine fails a test instead of hanging it.
#ifndef QUORVATH_TESTS_ENGINE_PROCESS_H
#define QUORVATH_TESTS_ENGINE_PROCESS_H

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A bound on a wait for a child, given as a Release build needs it with room
// to spare and stretched by QUORVATH_WAIT_SCALE, which the build sets for
// builds that run slower (sanitizers above all), so that only a hang
// exceeds it. A wait ends as soon as its answer is there.
#ifndef QUORVATH_WAIT_SCALE
#define QUORVATH_WAIT_SCALE 1
#endif
constexpr int waitMs(int releaseMs) { return releaseMs * QUORVATH_WAIT_SCALE; }

class EngineProcess {
 public:
  enum class Stderr { Discard, Inherit, Merge };

  // Starts `path` with `args` (not including the program name). `workDir`,
  // when not empty, becomes the child's working directory.
  EngineProcess(const std::string& path, const std::vector<std::string>& args = {},
                Stderr err = Stderr::Discard, const std::string& workDir = "");
  ~EngineProcess();
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  bool started() const { return pid_ > 0; }

  // Writes text as it is (the caller adds '\n'); false when the child no
  // longer reads or the pipe stays full for timeoutMs.
  bool send(const std::string& text, int timeoutMs = waitMs(5000));

  // The next line without its '\n'; nullopt on timeout or at end of output
  // (see atEof). A last line without '\n' is returned at end of output.
  std::optional<std::string> readLine(int timeoutMs);

  // All lines read up to and including the first matching one; nullopt when
  // none matched within timeoutMs (the lines stay in transcript()).
  std::optional<std::vector<std::string>> readUntil(const std::function<bool(const std::string&)>& match,
                                                    int timeoutMs);
  std::optional<std::vector<std::string>> readUntil(const std::string& substring, int timeoutMs);
  std::optional<std::vector<std::string>> readUntil(const char* substring, int timeoutMs);

  // Every line that arrives within windowMs (stops early at end of output).
  std::vector<std::string> readFor(int windowMs);

  // Every line up to end of output; nullopt when output is still open after
  // timeoutMs.
  std::optional<std::vector<std::string>> readToEof(int timeoutMs);

  void closeInput();

  // The exit status (128 + signal number when killed by a signal); on timeout
  // the child is killed with SIGKILL and nullopt returned. Output arriving
  // meanwhile is kept for later reads.
  std::optional<int> waitExit(int timeoutMs);

  bool atEof() const { return eof_; }

  // Every line read so far, for failure messages.
  const std::vector<std::string>& transcript() const { return transcript_; }
  std::string transcriptText() const;

 private:
  bool fill(int timeoutMs);
  std::optional<std::string> takeLine();
  void kill();

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool eof_ = false;
  std::optional<int> status_;
  std::string buffer_;
  size_t start_ = 0;  // first unread character of buffer_
  std::vector<std::string> transcript_;
};

#endif
