// Speed bench: perft on the standard positions and fixed-depth searches on a
// fixed list of positions. The total search node count and the best moves are
// the signature of a build: an optimisation must leave them unchanged.
// Arguments as in kUsage; anything else prints it and exits with status 2.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/bitboard.h"
#include "board/move.h"
#include "moves/movelist.h"
#include "moves/perft.h"
#include "moves/rules.h"
#include "positions/chessreader.h"
#include "board/hash.h"
#include "search/search.h"

namespace {

// One perft run: the FEN stops after the en passant field, without move counters, and depth is the
// number of plies counted.
struct PerftCase {
  const char* fen;
  int depth;
};

// Each position has its own depth, and the leaf counts add up to one total, so changing a depth or
// adding a position changes the "perft total" line.
const PerftCase kPerft[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 6},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 5},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 4},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P3/P1NP1N2/1PP1QPPP/R4RK1 w - -", 4},
};

// One search of the bench. The name is both what the command line selects and the label of the
// result line.
struct SearchCase {
  const char* name;
  const char* fen;
  int depth;
};

// Openings, middlegames, endgames and a few tactical positions.
const SearchCase kSearch[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 9},
    {"e4e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", 8},
    {"sicilian", "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -", 9},
    {"qgd", "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq -", 8},
    {"italian", "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -", 8},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 7},
    {"middle1", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P3/P1NP1N2/1PP1QPPP/R4RK1 w - -", 7},
    {"middle2", "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ -", 8},
    {"middle3", "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - -", 7},
    {"middle4", "r2q1rk1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1 w - -", 7},
    {"wac001", "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - -", 10},
    {"wac003", "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - -", 8},
    {"wac008", "r4q1k/p2bR1rp/2p2Q1N/5p2/5p2/2P5/PP3PPP/R5K1 w - -", 9},
    {"wac010", "2br2k1/2q3rn/p2NppQ1/2p1P3/Pp5R/4P3/1P3PPP/3R2K1 w - -", 8},
    {"wac022", "r1bqk2r/ppp1nppp/4p3/n5N1/2BPp3/P1P5/2P2PPP/R1BQK2R w KQkq -", 8},
    {"rook_end", "8/5pk1/6p1/8/3R4/6P1/5PKP/1r6 w - -", 10},
    {"pawn_end", "8/8/3k4/8/2PK4/8/8/8 w - -", 16},
    {"pos3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 11},
    {"minor_end", "8/4kp2/4p1p1/3nP3/5P2/4BK2/6P1/8 b - -", 12},
    {"queen_end", "6k1/5pp1/7p/8/8/1Q5P/5PPK/3q4 w - -", 10},
};

// The steady clock never goes backwards, so a change of the system time during a run cannot
// distort a measurement.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Gives every position a fresh board and times only the perft call, so reading the FEN is not
// counted in the speed.
void runPerft() {
  std::printf("perft\n");
  uint64_t leaves = 0;
  double seconds = 0;
  for (const PerftCase& c : kPerft) {
    BitBoard board;
    if (!setupFromFen(&board, c.fen)) {
      std::printf("  bad fen %s\n", c.fen);
      // A position that cannot be set up is reported and adds neither leaves nor time to the
      // totals.
      continue;
    }
    auto start = std::chrono::steady_clock::now();
    uint64_t n = perft(&board, c.depth);
    double s = secondsSince(start);
    leaves += n;
    seconds += s;
    // The cast matches %llu on platforms where uint64_t is unsigned long. A run too short to
    // measure prints a rate of 0 instead of dividing by zero.
    std::printf("  depth %d %12llu leaves %7.3f s %12.0f leaves/s  %s\n", c.depth, (unsigned long long)n, s,
                s > 0 ? n / s : 0.0, c.fen);
  }
  std::printf("perft total %llu leaves %.3f s %.0f leaves/s\n", (unsigned long long)leaves, seconds,
              seconds > 0 ? leaves / seconds : 0.0);
}

// The engine prints its thinking lines on stdout; the bench keeps them out
// of its own report.
class QuietStdout {
 public:
  QuietStdout() {
    // Report lines still in the stdio buffer must go out first; otherwise they would be written to
    // /dev/null after the switch.
    std::fflush(stdout);
    saved_ = dup(1);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    close(devnull);
  }
  ~QuietStdout() {
    // Flushes while descriptor 1 still points to /dev/null, so that buffered thinking lines vanish
    // there and do not appear in the report once the old output is back.
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  // Duplicate of the original standard output, owned by this object until the destructor restores
  // and closes it.
  int saved_;
};

// With more than one thread the nodes are those of all threads, and each
// position's time is the time the main thread takes to reach its depth.
void runSearch(const std::string& only, int threads) {
  std::printf("search\n");
  theSearch->threads = threads;
  BitBoard game;
  game.HashCode();
  long long totalNodes = 0;
  double totalSeconds = 0;
  std::string signature;
  for (const SearchCase& c : kSearch) {
    // An empty name selects every position.
    if (!only.empty() && only != c.name) continue;
    theSearch->newGame(&game);
    if (!setupFromFen(&game, c.fen)) {
      std::printf("  bad fen %s\n", c.name);
      continue;
    }
    // The depth is given twice, here in the search's own settings and again in the limits passed
    // to Go; keep both at the same value.
    theSearch->thinkMode = FIXED_DEPTH;
    theSearch->maxDepth = c.depth;
    theSearch->ponderEnabled = false;
    theSearch->computerSide = game.sideToMove;
    Move result;
    auto start = std::chrono::steady_clock::now();
    {
      // Lives only for this block: standard output is back before the result line is printed.
      QuietStdout quiet;
      theSearch->Go(&result, &game, SearchLimits::toDepth(c.depth));
    }
    double s = secondsSince(start);
    const std::string text = result.toCoordinates();
    const long long nodes = theSearch->totalNodes();
    totalNodes += nodes;
    totalSeconds += s;
    // Moves are joined in table order, each followed by a space, for example "e2e4 g1f3 ", so
    // reordering kSearch changes the signature even when every search stays the same.
    signature += text;
    signature += ' ';
    std::printf("  %-10s depth %2d %10lld nodes %7.0f ms %10.0f nodes/s  %-6s %d\n", c.name, c.depth, nodes, s * 1000,
                s > 0 ? nodes / s : 0.0, text.c_str(), result.value);
  }
  std::printf("search total %lld nodes %.0f ms %.0f nodes/s\n", totalNodes, totalSeconds * 1000,
              totalSeconds > 0 ? totalNodes / totalSeconds : 0.0);
  // Parallel searches vary from run to run: only one thread gives the signature.
  if (threads == 1)
    std::printf("signature %lld %s\n", totalNodes, signature.c_str());
  else
    std::printf("threads %d (no signature: it is the one-thread run's)\n", threads);
}

const char kUsage[] =
    "usage: bench [perft | search [name]]\n"
    "  (none)       perft, then search\n"
    "  perft        leaf counts of six standard positions, and their speed\n"
    "  search       fixed-depth searches of 20 positions; the last line, the\n"
    "               signature (total nodes and best moves), must not change\n"
    "               when only the speed does\n"
    "  search name  only the search of that position, for profiling\n"
    "  search [name] --threads n\n"
    "               the same searches with n threads (1 to 64): nodes of all\n"
    "               threads, and the time each position takes to its depth\n";

// The match is exact and case-sensitive; no prefixes are accepted.
bool knownSearchName(const std::string& name) {
  for (const SearchCase& c : kSearch) {
    if (name == c.name) return true;
  }
  return false;
}

// The arguments: the mode, a position's name and the threads.
struct BenchArguments {
  // "all" stands for a call without arguments. It cannot be typed: readArguments refuses it like
  // any unknown mode.
  std::string mode = "all";
  std::string only;
  int threads = 1;
};

// Checked before anything is set up, so a typo costs no search time.
bool readArguments(int argc, char** argv, BenchArguments& a) {
  if (argc == 1) return true;
  a.mode = argv[1];
  if (a.mode == "perft") return argc == 2;
  if (a.mode != "search") return false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // A "--threads" without a value after it fails this test, then the name test because of its
    // dash, and is refused.
    if (arg == "--threads" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      // "4x" stops at the x and is refused; an empty value parses as 0 and falls below 1; a number
      // too large for long becomes LONG_MAX, which exceeds the limit.
      if (*end != '\0' || n < 1 || n > Search::kMaxThreads) return false;
      a.threads = static_cast<int>(n);
    } else if (a.only.empty() && !arg.empty() && arg[0] != '-') {
      // Only the first name lands here. In "search start start" the second finds the field filled
      // and is refused.
      a.only = arg;
    } else {
      return false;
    }
  }
  return true;
}

int unknownSearchName(const std::string& name) {
  std::string names, line;
  for (const SearchCase& c : kSearch) {
    // The test leaves out the leading space, so a line reaches at most 71 characters. With 66
    // already there, "start" makes 71, more than 70, and opens a new line.
    if (line.size() + std::strlen(c.name) > 70) {
      names += line + "\n";
      line.clear();
    }
    line += std::string(" ") + c.name;
  }
  names += line + "\n";
  std::fprintf(stderr, "bench: no search position named \"%s\"; the names are:\n%s", name.c_str(),
               names.c_str());
  // Handed back by main as the exit status, the same as for a usage error.
  return 2;
}

}  // namespace

// Both checks of the arguments return before the hash table and the search are created, so the
// early exits have nothing to free.
int main(int argc, char** argv) {
  BenchArguments args;
  if (!readArguments(argc, argv, args)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!args.only.empty() && !knownSearchName(args.only)) return unknownSearchName(args.only);
  const std::string& what = args.mode;
  // These globals must exist before runSearch, which works through theSearch. The search is
  // created after the hash table and deleted before it.
  theHash = new Hash(0xffff);
  theSearch = new Search();
  if (what == "all" || what == "perft") runPerft();
  if (what == "all" || what == "search") runSearch(args.only, args.threads);
  delete theSearch;
  delete theHash;
  return 0;
}
