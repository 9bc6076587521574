// A book file of one move from the start position, for the tests of when
// the engine's book answers.
#ifndef QUORVATH_TESTS_INTERFACE_ONEMOVEBOOK_H
#define QUORVATH_TESTS_INTERFACE_ONEMOVEBOOK_H

#include <cstdint>
#include <string>

#include "board/boardsetup.h"
#include "book/polyglot.h"
#include "positions/tempdir.h"

// The book's path in `dir`; `move` is a plain coordinate move ("g1h3").
inline std::string oneMoveBook(TempDir& dir, const char* move) {
  const uint16_t code =
      uint16_t((move[2] - 'a') | (move[3] - '1') << 3 | (move[0] - 'a') << 6 | (move[1] - '1') << 9);
  std::string bytes;
  appendBookEntry(bytes, {polyglotKey(*initialBoard()), code, 1, 0});
  return dir.write("one.obk", bytes);
}

#endif
