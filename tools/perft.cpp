// Counts the leaves of the legal move tree with the engine's own generators
// and prints them with the time taken; -d also gives the count below each
// root move. Arguments as in kUsage; a wrong one is named, with status 2.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/bitboard.h"
#include "moves/perft.h"
#include "moves/rules.h"
#include "positions/chessreader.h"
#include "search/search.h"

namespace {
const char kUsage[] =
    "usage: perft [-d] [\"<fen>\"] depth\n"
    "  Counts the leaves of the legal move tree depth plies deep (0 to 20)\n"
    "  below the position given as FEN, or the initial position without one,\n"
    "  and prints the count with the time taken.\n"
    "  -d   divide: first one \"move: leaves\" line for each legal move of\n"
    "       the position, the count below that move\n"
    "  The FEN needs its first four fields, e.g.\n"
    "  \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\"\n";

const int kMaxDepth = 20;

struct Options {
  bool divide = false;
  const char* fen = nullptr;
  int depth = -1;
};

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool parseDepth(const char* text, int& depth) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > kMaxDepth) return false;
  depth = static_cast<int>(value);
  return true;
}

// 0 when the options are good, else the exit status after the message.
int parseOptions(int argc, char** argv, Options& options) {
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "-d") == 0) {
    options.divide = true;
    ++i;
  }
  const int left = argc - i;
  if (left < 1 || left > 2 || std::strcmp(argv[argc - 1], "--help") == 0) return usage();
  if (left == 2) options.fen = argv[i++];
  if (!parseDepth(argv[i], options.depth)) {
    std::fprintf(stderr, "perft: bad depth \"%s\": a whole number from 0 to %d is expected\n", argv[i],
                 kMaxDepth);
    return 2;
  }
  return 0;
}

// Why the position is no chess position, or null. The engine plays such
// set-ups, but their counts check a generator against nothing: perft counts
// are defined for one king a side and no king that could be taken.
const char* notAChessPosition(BitBoard* board) {
  int whiteKings = 0, blackKings = 0;
  for (int s = 1; s <= 64; ++s) {
    whiteKings += board->getSquare(s) == 1;
    blackKings += board->getSquare(s) == 8;
  }
  if (whiteKings != 1 || blackKings != 1) return "each side needs exactly one king";
  if (kingAttacked(board, otherColor(board->sideToMove)))
    return "the side not to move is in check";
  return nullptr;
}

bool setUp(BitBoard* board, const char* fen) {
  if (!setupFromFen(board, fen)) {
    std::fprintf(stderr, "Bad FEN \"%s\": placement, side to move, castling and en passant are needed\n", fen);
    return false;
  }
  if (const char* why = notAChessPosition(board)) {
    std::fprintf(stderr, "Bad FEN \"%s\": %s\n", fen, why);
    return false;
  }
  return true;
}

uint64_t divide(BitBoard* board, int depth) {
  uint64_t total = 0;
  MoveList* moves = getLegalMoves(board);
  for (MoveNode* node = moves->head; node; node = node->next) {
    board->MakeMove(node->move);
    uint64_t leaves = perft(board, depth - 1);
    board->UnmakeMove(node->move);
    std::printf("%s: %llu\n", node->move->toCoordinates().c_str(), static_cast<unsigned long long>(leaves));
    total += leaves;
  }
  delete moves;
  return total;
}

int run(const Options& options) {
  BitBoard* board = new BitBoard();
  board->HashCode();
  if (options.fen && !setUp(board, options.fen)) {
    delete board;
    return 2;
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
  if (int status = parseOptions(argc, argv, options)) return status;
  // No hash tables: counting needs none, and their size lines are no part of
  // a perft result.
  theSearch = new Search();
  int status = run(options);
  delete theSearch;
  return status;
}
