// Shared pieces of the stress tests: the engine replayed in this process,
// and how much work a sanitizer build is given.
#ifndef QUORVATH_TESTS_STRESS_H
#define QUORVATH_TESTS_STRESS_H

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/sanitizers.h"
#include "moves/rules.h"
#include "support/engine_process.h"

// Sanitizer builds search and generate several times slower; the tests that
// scale with that take fewer rounds there.
#if defined(QUORVATH_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Only a hang may fail a test, never a slow machine.
constexpr int kStressReplyMs = waitMs(60000);

// The legal moves of a position in the order the generator gives them. The
// moves are handed out; the caller deletes them.
inline std::vector<Move*> legalMoveList(BitBoard& board) {
  std::vector<Move*> moves;
  MoveList* list = getLegalMoves(&board);
  while (Move* m = list->Pop()) moves.push_back(m);
  delete list;
  return moves;
}

inline std::string coordinates(const Move& m) {
  return m.toCoordinates();
}

inline std::vector<std::string> legalMoveTexts(BitBoard& board) {
  std::vector<std::string> texts;
  for (Move* m : legalMoveList(board)) {
    texts.push_back(coordinates(*m));
    delete m;
  }
  return texts;
}

// What `print` writes to standard output, split into lines.
inline std::vector<std::string> capturedLines(const std::function<void()>& print) {
  std::fflush(stdout);
  FILE* sink = std::tmpfile();
  if (sink == nullptr) return {};
  int saved = dup(fileno(stdout));
  dup2(fileno(sink), fileno(stdout));
  print();
  std::fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);
  std::rewind(sink);
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(sink)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(sink);
  return lines;
}

#endif
