// libFuzzer target: arbitrary bytes as a game file for -createbook, or as a
// book file for play. The first byte picks which. A game file is turned into
// a book, which is then read back; every book is asked for a move of the
// initial position and of the position after 1. e4, and any move it gives
// must be legal there.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "board/bitboard.h"
#include "book/book.h"
#include "book/openingbook.h"
#include "moves/rules.h"

namespace {

std::string directory;

void removeDirectory() {
  for (const char* name : {"/games.pgn", "/Quorvath.obk"}) unlink((directory + name).c_str());
  rmdir(directory.c_str());
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) abort();
  if (size > 0) fwrite(data, 1, size, f);
  fclose(f);
}

bool isLegal(BitBoard* board, const Move& m) {
  std::unique_ptr<MoveList> legal(getLegalMoves(board));
  for (MoveNode* node = legal->head; node; node = node->next)
    if (node->move && node->move->from == m.from && node->move->to == m.to &&
        node->move->promotion == m.promotion)
      return true;
  return false;
}

void askForMoves(OpeningBook& book) {
  static BitBoard* board = new BitBoard();
  board->initBoard();
  board->HashCode();
  for (int turn = 0; turn < 2; ++turn) {
    std::unique_ptr<Move> m(book.pick(board));
    if (m && !isLegal(board, *m)) __builtin_trap();
    Move e4(E2, E4, 0, 0, WPAWN);
    if (turn == 0) board->MakeMove(&e4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/quorvath-fuzz-book-XXXXXX";
  if (mkdtemp(pattern) == nullptr) abort();
  directory = pattern;
  atexit(removeDirectory);
  // The book is written into the working folder.
  if (chdir(directory.c_str()) != 0) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool gameFile = size > 0 && data[0] % 2 == 0;
  const uint8_t* rest = size > 0 ? data + 1 : data;
  const size_t restSize = size > 0 ? size - 1 : 0;
  unlink(kBookFileName);
  if (gameFile) {
    const std::string input = directory + "/games.pgn";
    writeFile(input, rest, restSize);
    Book book;
    if (!book.CreateBook(input.c_str())) __builtin_trap();
    if (book.file != nullptr) __builtin_trap();
  } else {
    writeFile(kBookFileName, rest, restSize);
  }
  OpeningBook book;
  book.load(kBookFileName);
  askForMoves(book);
  return 0;
}
