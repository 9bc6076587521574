// perft [-d] "<fen>" depth | perft [-d] depth
// Counts the leaves of the legal move tree with the engine's own generators
// and prints them with the time taken; -d also gives the count below each
// root move.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bitboard.h"
#include "chessreader.h"
#include "hash.h"
#include "perft.h"
#include "rules.h"
#include "search.h"

namespace {
struct Options {
  bool divide = false;
  const char* fen = nullptr;
  int depth = -1;
};

bool parseDepth(const char* text, int& depth) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 20) return false;
  depth = static_cast<int>(value);
  return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "-d") == 0) {
    options.divide = true;
    ++i;
  }
  if (argc - i == 2) options.fen = argv[i++];
  return argc - i == 1 && parseDepth(argv[i], options.depth);
}

uint64_t divide(BitBoard* board, int depth) {
  uint64_t total = 0;
  MoveList* moves = getLegalMoves(board);
  for (MoveNode* node = moves->head; node; node = node->next) {
    board->MakeMove(node->move);
    uint64_t leaves = perft(board, depth - 1);
    board->UnmakeMove(node->move);
    char* text = node->move->toCoordinates();
    std::printf("%s: %llu\n", text, static_cast<unsigned long long>(leaves));
    delete[] text;
    total += leaves;
  }
  delete moves;
  return total;
}

int run(const Options& options) {
  BitBoard* board = new BitBoard();
  board->HashCode();
  if (options.fen && !setupFromFen(board, options.fen)) {
    std::printf("Bad FEN: %s\n", options.fen);
    delete board;
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  uint64_t leaves = options.divide && options.depth > 0 ? divide(board, options.depth)
                                                        : perft(board, options.depth);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  double seconds = took.count();
  std::printf("leaves: %llu\n", static_cast<unsigned long long>(leaves));
  std::printf("seconds: %.3f\n", seconds);
  std::printf("leaves per second: %.0f\n", seconds > 0 ? leaves / seconds : 0.0);
  delete board;
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::printf("usage: perft [-d] [\"<fen>\"] depth\n");
    return 1;
  }
  theHash = new Hash(Hash::kMinMask);
  theSearch = new Search();
  int status = run(options);
  delete theSearch;
  delete theHash;
  return status;
}
