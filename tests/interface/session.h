// An engine run through the real binary for the interface tests: skips the
// start-up text, sends command lines, and synchronises on "ping".
#ifndef QUORVATH_TESTS_INTERFACE_SESSION_H
#define QUORVATH_TESTS_INTERFACE_SESSION_H

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/engine_process.h"

using Lines = std::vector<std::string>;

// Generous, so that only a hang fails a test.
constexpr int kReplyMs = waitMs(30000);

const std::string kHyphens(63, '-');

inline bool isMoveLine(const std::string& s) { return s.rfind("move ", 0) == 0; }
// A thinking line starts with the iteration depth.
inline bool isThinkingLine(const std::string& s) { return !s.empty() && s[0] >= '1' && s[0] <= '9'; }
inline bool contains(const Lines& lines, const std::string& s) {
  return std::find(lines.begin(), lines.end(), s) != lines.end();
}
inline size_t countIf(const Lines& lines, bool (*pred)(const std::string&)) {
  return std::count_if(lines.begin(), lines.end(), pred);
}

class Session {
 public:
  // workDir, when given, is the engine's working folder (where it looks for its book).
  explicit Session(const std::vector<std::string>& args = {}, const std::string& workDir = "")
      : engine(QUORVATH_BINARY, args, EngineProcess::Stderr::Discard, workDir) {
    int separators = 0;
    startup = engine.readUntil([&](const std::string& s) { return s == kHyphens && ++separators == 2; },
                               kReplyMs);
  }
  ~Session() {
    if (!engine.atEof()) send("quit");
    engine.waitExit(kReplyMs);
  }

  bool ready() const { return startup.has_value(); }

  void send(const std::string& line) { engine.send(line + "\n"); }
  void sendAll(const Lines& lines) {
    for (const std::string& line : lines) send(line);
  }

  // Everything printed up to an answer to a fresh "ping"; commands are run in
  // order, so all their direct output comes before it.
  Lines sync() {
    std::string pong = "pong " + std::to_string(++pings_);
    send("ping " + std::to_string(pings_));
    auto lines = engine.readUntil([&](const std::string& s) { return s == pong; }, kReplyMs);
    if (!lines) {
      ADD_FAILURE() << "no " << pong << "; transcript:\n" << engine.transcriptText();
      return {};
    }
    lines->pop_back();
    return *lines;
  }

  // Lines up to and including the first "move " line.
  Lines untilMove() {
    auto lines = engine.readUntil(isMoveLine, kReplyMs);
    if (!lines) {
      ADD_FAILURE() << "no move line; transcript:\n" << engine.transcriptText();
      return {};
    }
    return *lines;
  }

  // The board as "bd" shows it: cells such as "WK" or "  ", index 1..64.
  std::array<std::string, 65> board() {
    send("bd");
    Lines lines = sync();
    std::array<std::string, 65> cells;
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& s) { return s.rfind("WKing: ", 0) == 0; });
    for (int rank = 8; it != lines.end() && rank >= 1; --rank) {
      size_t row = (it - lines.begin()) + 2 * (9 - rank);
      if (row >= lines.size()) break;
      const std::string& text = lines[row];
      for (int file = 1; file <= 8 && 3 * file <= (int)text.size(); ++file)
        cells[8 * (rank - 1) + file] = text.substr(3 * file - 2, 2);
    }
    return cells;
  }

  EngineProcess engine;
  std::optional<Lines> startup;

 private:
  int pings_ = 0;
};

// Square index of a name such as "e4".
inline int sq(const char* name) { return (name[0] - 'a' + 1) + 8 * (name[1] - '1'); }

#endif
