/*
 * Starts a program with pipes on its standard input and output, feeds it text and hands its output
 * back line by line. Bytes travel from the pipe through fill into buffer_, takeLine cuts them into
 * lines and records each in the transcript, and readLine alternates the two until a line or the
 * deadline comes. The other read calls are loops over readLine, so they share its handling of
 * timeouts and of the end of output. waitExit also calls fill, which is why lines can still be
 * read after the child has gone.
 */
#include "support/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// Clamped at zero because poll takes a negative timeout as "wait forever".
int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A child that stopped reading must fail a send, not kill the test binary.
void ignoreSigpipe() {
  static const bool done = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)done;
}

// Runs in the forked child: only async-signal-safe calls until execv.
[[noreturn]] void execChild(const char* path, char* const* argv, int inRead, int outWrite,
                            EngineProcess::Stderr err, const char* workDir) {
  // The copies dup2 makes lack the close-on-exec flag, so they survive execv while the original
  // pipe ends close.
  dup2(inRead, STDIN_FILENO);
  dup2(outWrite, STDOUT_FILENO);
  if (err == EngineProcess::Stderr::Merge) {
    dup2(outWrite, STDERR_FILENO);
  } else if (err == EngineProcess::Stderr::Discard) {
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
  }
  // SIG_IGN survives exec; the engine should see the default.
  signal(SIGPIPE, SIG_DFL);
  // _exit skips the exit handlers and stdio buffers inherited from the parent. Status 126 means
  // the directory change failed, 127 that the program could not be started.
  if (workDir[0] != '\0' && chdir(workDir) != 0) _exit(126);
  execv(path, argv);
  _exit(127);
}

}  // namespace

EngineProcess::EngineProcess(const std::string& path, const std::vector<std::string>& args, Stderr err,
                             const std::string& workDir) {
  ignoreSigpipe();
  int inPipe[2], outPipe[2];
  // Without O_CLOEXEC the child would keep a write end of its own input pipe and never see end of
  // input after closeInput.
  if (pipe2(inPipe, O_CLOEXEC) != 0) return;
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    close(inPipe[0]);
    close(inPipe[1]);
    return;
  }
  // Built before fork: the child may not allocate.
  std::vector<std::string> words{path};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) execChild(path.c_str(), argv.data(), inPipe[0], outPipe[1], err, workDir.c_str());
  // The parent must drop the child's ends: an open write end here would keep the output from ever
  // reaching its end.
  close(inPipe[0]);
  close(outPipe[1]);
  if (pid < 0) {
    close(inPipe[1]);
    close(outPipe[0]);
    return;
  }
  pid_ = pid;
  in_ = inPipe[1];
  out_ = outPipe[0];
  // Non-blocking, so that a full pipe gives EAGAIN and send can apply its timeout instead of
  // hanging in write.
  fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
}

EngineProcess::~EngineProcess() {
  closeInput();
  kill();
  if (out_ >= 0) close(out_);
}

void EngineProcess::kill() {
  // A set status_ means the child has been reaped and its pid may belong to another process by
  // now.
  if (pid_ <= 0 || status_) return;
  ::kill(pid_, SIGKILL);
  int st = 0;
  while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
  }
  // -1 marks a child killed here; waitExit turns it into nullopt on later calls.
  status_ = -1;
}

bool EngineProcess::send(const std::string& text, int timeoutMs) {
  if (in_ < 0) return false;
  auto deadline = deadlineAfter(timeoutMs);
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    // EAGAIN and EINTR lead to the poll below; other errors, such as EPIPE, end the send, possibly
    // with part of the text already written.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd p{in_, POLLOUT, 0};
    if (msLeft(deadline) == 0 || poll(&p, 1, msLeft(deadline)) <= 0) return false;
  }
  return true;
}

// Reads whatever arrives within timeoutMs; false on timeout or end of output.
bool EngineProcess::fill(int timeoutMs) {
  if (eof_ || out_ < 0) return false;
  pollfd p{out_, POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  // True here means "try again", not that data arrived; readLine checks its deadline on the next
  // pass.
  if (r < 0 && errno == EINTR) return true;
  if (r <= 0) return false;
  char chunk[4096];
  ssize_t n = read(out_, chunk, sizeof chunk);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) {
    eof_ = true;
    return false;
  }
  buffer_.append(chunk, static_cast<size_t>(n));
  return true;
}

std::optional<std::string> EngineProcess::takeLine() {
  size_t nl = buffer_.find('\n', start_);
  if (nl == std::string::npos) {
    // An unfinished line is held back while more may come, and released only at end of output.
    if (!eof_ || start_ == buffer_.size()) return std::nullopt;
    nl = buffer_.size();
  }
  std::string line = buffer_.substr(start_, nl - start_);
  // With "one\ntwo" and start_ 0, nl is 3 and start_ becomes 4; a last line without newline leaves
  // start_ at the buffer's end.
  start_ = nl < buffer_.size() ? nl + 1 : nl;
  // Compact now and then rather than erasing per line: big outputs stay linear.
  if (start_ > 65536 || start_ == buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  transcript_.push_back(line);
  return line;
}

std::optional<std::string> EngineProcess::readLine(int timeoutMs) {
  auto deadline = deadlineAfter(timeoutMs);
  for (;;) {
    if (auto line = takeLine()) return line;
    if (eof_) return std::nullopt;
    // The final takeLine matters when fill has just set eof_: it releases a last line without
    // newline. Even with no time left, fill polls once, so output already waiting is picked up.
    if (!fill(msLeft(deadline)) && (eof_ || msLeft(deadline) == 0)) return takeLine();
  }
}

std::optional<std::vector<std::string>> EngineProcess::readUntil(
    const std::function<bool(const std::string&)>& match, int timeoutMs) {
  auto deadline = deadlineAfter(timeoutMs);
  std::vector<std::string> lines;
  // One deadline covers the whole call, so a child that keeps printing lines that don't match
  // cannot extend it.
  while (auto line = readLine(msLeft(deadline))) {
    lines.push_back(*line);
    if (match(*line)) return lines;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> EngineProcess::readUntil(const std::string& substring,
                                                                 int timeoutMs) {
  return readUntil([&](const std::string& l) { return l.find(substring) != std::string::npos; },
                   timeoutMs);
}

std::optional<std::vector<std::string>> EngineProcess::readUntil(const char* substring, int timeoutMs) {
  return readUntil(std::string(substring), timeoutMs);
}

std::vector<std::string> EngineProcess::readFor(int windowMs) {
  auto deadline = deadlineAfter(windowMs);
  std::vector<std::string> lines;
  while (auto line = readLine(msLeft(deadline))) lines.push_back(*line);
  return lines;
}

std::optional<std::vector<std::string>> EngineProcess::readToEof(int timeoutMs) {
  auto lines = readFor(timeoutMs);
  if (!eof_) return std::nullopt;
  return lines;
}

void EngineProcess::closeInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

std::optional<int> EngineProcess::waitExit(int timeoutMs) {
  if (status_) return *status_ >= 0 ? status_ : std::nullopt;
  if (pid_ <= 0) return std::nullopt;
  auto deadline = deadlineAfter(timeoutMs);
  for (;;) {
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // A child ended by SIGKILL, signal 9, gives 137.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return status_;
    }
    if (msLeft(deadline) == 0) break;
    // Drain output so a child blocked on a full pipe can still finish.
    if (!fill(std::min(10, msLeft(deadline))))
      std::this_thread::sleep_for(std::chrono::milliseconds(eof_ ? 5 : 0));
  }
  kill();
  return std::nullopt;
}

std::string EngineProcess::transcriptText() const {
  std::string text;
  for (const auto& l : transcript_) text += l + "\n";
  return text;
}
