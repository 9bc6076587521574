// libFuzzer target: arbitrary bytes as the contents of a position file. The
// file is read record by record until its end, as the EPD test runner reads a
// suite, every record is put on a board, and the first one is loaded as the
// "load" command would.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "positions/chessreader.h"
#include "positions/load.h"
#include "board/hash.h"
#include "search/search.h"

namespace {

std::string directory;
volatile int sink;  // keeps the getters' results from being optimised away

void removeDirectory() {
  for (const char* name : {"/input.epd", "/input.fen", "/input.pgn", "/input.txt"})
    unlink((directory + name).c_str());
  rmdir(directory.c_str());
}

// The first byte picks the kind of file, so every record grammar is reached.
std::string writeInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"/input.epd", "/input.fen", "/input.pgn", "/input.txt"};
  std::string path = directory + kNames[size > 0 ? data[0] % 4 : 0];
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) abort();
  if (size > 1) fwrite(data + 1, 1, size - 1, f);
  fclose(f);
  return path;
}

void touchRecord(ChessReader& reader, BitBoard* board) {
  int sum = reader.getWhiteShortCastle() + reader.getWhiteLongCastle() +
            reader.getBlackShortCastle() + reader.getBlackLongCastle() + reader.getWhomToMove() +
            reader.getFifty() % 7;
  for (int s = 0; s <= 64; ++s) sum += reader.getSquare(s);
  int8_t ep = reader.getEnPassant();
  if (ep < 0 || ep > 64 || reader.getSquare(0) != 0) __builtin_trap();
  delete[] reader.getBestMove();
  delete[] reader.getId();
  reader.setupBoard(board);
  sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/quorvath-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) abort();
  directory = pattern;
  atexit(removeDirectory);
  theHash = new Hash(Hash::kMinMask);
  theSearch = new Search();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = writeInput(data, size);
  static BitBoard* board = new BitBoard();

  std::vector<char> name(path.c_str(), path.c_str() + path.size() + 1);
  ChessReader reader;
  if (!reader.openFile(name.data())) __builtin_trap();
  // Each read takes at least one byte; more calls than bytes is a loop.
  for (size_t calls = 0; !reader.EndOfFile(); ++calls) {
    if (calls > size + 1) __builtin_trap();
    if (reader.getNextPosition()) touchRecord(reader, board);
  }

  std::vector<char> again(path.c_str(), path.c_str() + path.size() + 1);
  loadGame(*theSearch, again.data(), board);
  return 0;
}
