// Everything the engine keeps between and during searches: the flags shared
// with the input thread, the private board, the principal variation, the game
// record, the clock and the ordering tables.
#ifndef QUORVATH_SEARCH_H
#define QUORVATH_SEARCH_H

#include <atomic>
#include <cassert>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/scores.h"
#include "board/move.h"
#include "moves/movelist.h"
#include "moves/scoredmoves.h"
#include "search/clock.h"
#include "board/hash.h"
#include "moves/orderingtables.h"
#include "search/limits.h"
#include "search/report.h"

// How the xboard side limits a search for the engine's own move. ON_CLOCK
// ("level", and at the start): a share of the clock, which "time" keeps up
// to date. FIXED_TIME: a time a move ("st"). FIXED_DEPTH: maxDepth only
// ("sd"). UCI makes each search's limits from its "go" instead.
enum ThinkMode : int32_t { ON_CLOCK = 0, FIXED_TIME = 1, FIXED_DEPTH = 2 };

// One of the flags that end a search, kept as a bit of a word the flags
// share, so that the search's test after every move is a single load. Reads
// and writes as the std::atomic<bool> it stands for.
class StopBit {
 public:
  StopBit(std::atomic<uint8_t>& word, uint8_t bit) : word_(word), bit_(bit) {}
  StopBit(const StopBit&) = delete;
  StopBit& operator=(const StopBit&) = delete;
  StopBit& operator=(bool raised) {
    if (raised)
      word_.fetch_or(bit_);
    else
      word_.fetch_and(static_cast<uint8_t>(~bit_));
    return *this;
  }
  bool load() const { return (word_.load() & bit_) != 0; }
  operator bool() const { return load(); }

 private:
  std::atomic<uint8_t>& word_;
  const uint8_t bit_;
};

// How the game on the game board stands: still on, or how it ended.
enum class GameEnd { kNone, kWhiteMates, kBlackMates, kStalemate, kFiftyMoves, kRepetition, kNoMatingMaterial };

// The searching state of one thread: its private board, line, ordering
// tables, node count and repetition stack, and the tree search itself. The
// main thread's is the one Search; each helper of a parallel search has its
// own. Searchers share only the transposition table.
class Searcher {
 public:
  // The bits that end this searcher's search, one word so that the test
  // after every move is a single load. Search adds its stop request and
  // quit; a helper has only the abort bit, raised by the main thread.
  std::atomic<uint8_t> stopBits{0};
  static constexpr uint8_t kAbortBit = 4;

  // The searching thread's own.
  int8_t depth = 0;
  BitBoard* board;
  Move pv[kMaxPly][kMaxPly];
  int64_t nodes = 0;  // a long analysis passes 2^31
  // Position keys of the game and of the current search line. It grows as
  // needed, so a long game plus a search line never writes past its end.
  std::vector<uint32_t> repeatStack;
  int32_t repeatCount = 0;
  // repeatStack's size, which only pushRepeat changes.
  int32_t repeatRoom;
  int8_t ply = 0;
  // Written by the searching thread (and, for a helper, by the main thread
  // that stops it); a bit of stopBits.
  StopBit abortSearch{stopBits, kAbortBit};
  bool nullMoveActive = false;
  // This search's own: its generators are handed them, nobody else reads them.
  OrderingTables ordering;
  // The generated moves of the node at each ply, kMaxPly of them.
  ScoredMoves* plyMoves;
  // The root moves the search may play, looked at in ply 0 only: those of
  // the request (none for all), less those of the lines already found in
  // this iteration (MultiPV). Set by Go; rootFiltered while either has any.
  struct RootFilter {
    std::vector<RootMove> only, excluded;
    bool allows(const Move& m) const;
  };
  RootFilter rootFilter;
  bool rootFiltered = false;

  ~Searcher();
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;

  void pushRepeat(uint32_t key);
  void popRepeat();
  // The search's pop of its own push, which never finds the stack empty.
  void popSearchRepeat() {
    assert(repeatCount > 0);
    --repeatCount;
  }
  int countRepetitions(int fifty, int enough = INT_MAX);

  int16_t alfabeta(int16_t alpha, int16_t beta, uint8_t searchColor, bool nullFlag);
  int16_t quiesence(int16_t alpha, int16_t beta);
  // Quiescence from its stand pat, for a node whose evaluation needed the
  // positional terms (out of line) or did not.
  [[gnu::noinline]] int16_t quiesenceWithTerms(int16_t alpha, int16_t beta);
  int16_t fromStandPat(int16_t alpha, int16_t beta, int16_t stand);
  // Quiescence after the stand pat: the captures, best first.
  [[gnu::noinline]] int16_t searchCaptures(int16_t alpha, int16_t beta, int16_t stand);
  // One iteration at the root for the side `color` (go.cpp).
  int16_t searchRoot(uint8_t color, int16_t windowAlpha, int16_t windowBeta, ScoreBound& bound);

  // Steps of alfabeta and quiesence (nodesteps.cpp).
  // True when the search has to unwind: stopped, quitting, or past a limit.
  // The limits are looked at only every 1024 searched moves. Every limit can
  // end every iteration, the first included; a stop request lets the first
  // iteration finish if it is quick, so that the move answered was searched.
  // Inline: it runs after every searched move.
  bool boundaryAbort() {
    if (const uint8_t raised = stopBits.load()) {
      if (raised == 1 && depth <= 1 && deferStop()) return false;
      if (!(raised & kAbortBit)) abortSearch = true;
      return true;
    }
    if ((static_cast<uint64_t>(nodes) & 1023u) != 0) return false;
    return limitReached();
  }
  // True while a stop request waits for the first iteration (out of line:
  // it runs only once a stop is raised).
  [[gnu::noinline]] bool deferStop();
  // Every 1024 searched moves: true (and the search aborted) once a limit
  // of the search has passed. A helper has none; it tells its node count.
  bool limitReached();
  void updatePV(Move* move);
  bool countFailHighs(int moves, bool& searchedLegal);
  // The line of the last completed iteration (column 0 of pv, as deep as the
  // iteration went) as far as it is legal from the search's root board: what
  // every thinking line prints. Reads pv only.
  std::vector<Move> legalPrincipalLine() const;
  void clearHistory();

  // A helper's searched moves as it last told them, read by the main thread.
  std::atomic<int64_t> told{0};

 protected:
  // Only as the one Search or as a helper: the limits of a searcher that is
  // no helper are the Search's. Nothing virtual, so that the hot path keeps
  // its layout and its direct calls.
  explicit Searcher(bool helper);

 private:
  const bool helper_;
};

class HelperPool;

// Two threads share it. The main thread runs the thinking loop and the
// search; the input thread runs the commands. The hand-over, which the
// command table's column sets and the dispatcher does: InterfaceX::StopThinking
// before the command (it raises stopRequest and waits until the main thread
// clears `thinking`), InterfaceX::StartThinking after it (it clears
// stopRequest and raises `thinking` when there is something to think about).
// "new", "sd", "st", "force", "result", "exit", "load", "test" (and "quit")
// only stop; "analyze" only starts; "black", "white", "switch", "go", "hard",
// "easy", "edit", "undo", "remove" and a move stop and start again. In
// between the input thread owns the game board, the record and the search
// thread's fields below. Without that hand-over the input thread reads the
// game board only as a copy taken under InterfaceX::boardLock, which the
// thinking loop holds whenever it changes the board, its own move lists are
// scored without ordering tables and its evaluations stay off the pawn table
// (see onInputThread).
class Search final : public Searcher {
 public:
  // Shared with the input thread, which may write or read them at any time.
  // The hand-shake: `thinking` is raised by StartThinking and cleared by the
  // thinking loop as its last write; `pondering` is written by both under the
  // hand-over; stopRequest and quit are raised by the commands and polled by
  // the search after every move.
  std::atomic<bool> thinking{false};
  std::atomic<bool> pondering{false};
  // stopRequest and quit, bits of stopBits beside the search's own abortSearch.
  StopBit stopRequest{stopBits, 1};
  StopBit quit{stopBits, 2};
  // Settings: written by the commands (the clock's, "analyze" and "ics" even
  // while a search runs), read by the main thread.
  std::atomic<uint8_t> computerSide{BLACK};
  std::atomic<int32_t> maxDepth{kMaxPly - 1};
  std::atomic<ThinkMode> thinkMode{ON_CLOCK};
  std::atomic<bool> ponderEnabled{true};
  std::atomic<bool> force{false};
  // The engine's clock in centiseconds ("time", "level"), the control's
  // time in centiseconds ("level"; "time" outside "st" too) and the time a
  // move in milliseconds ("st").
  std::atomic<int32_t> timeLeft{30000};
  std::atomic<int32_t> levelCentis{30000};
  std::atomic<int32_t> moveMillis{30000};
  // The other figures of "level": moves a control and the increment in
  // centiseconds. The usual budget reads neither; the shared
  // clock (-clock shared) does.
  std::atomic<int32_t> levelMoves{0};
  std::atomic<int32_t> levelIncrementCentis{0};
  // "-clock shared": the clock of "level" and "time" is budgeted by the UCI
  // rule, with its increment, moves to the control and a soft limit.
  std::atomic<bool> sharedClock{false};
  // "time" has given the clock since the last "st", "level" or "new": a
  // fixed time a move then never spends more than is left.
  std::atomic<bool> clockSent{false};
  std::atomic<bool> analyzing{false};
  std::atomic<bool> testRunning{false};
  std::atomic<bool> icsMode{false};
  // The scores that end an iterative deepening early: raised by the search,
  // reset by the commands that start a new line of play.
  std::atomic<int32_t> stopScoreHigh{kMateBound};
  std::atomic<int32_t> stopScoreLow{-kMateBound};
  // The request's node limit, looked at with the clock; 0 for none.
  std::atomic<int64_t> nodeLimit{0};

  // Threads of a search: the main thread and threads - 1 helpers. Changed
  // only between searches.
  static constexpr int32_t kMaxThreads = 64;
  std::atomic<int32_t> threads{1};

  // The search thread's (with Searcher's searching state): the main
  // thread's while it thinks, the input thread's between StopThinking and
  // StartThinking; never both at once.
  MoveList* gameMoves;
  SearchClock clock;
  int32_t elapsed = 0;
  int32_t completedDepth = 0;


  // Set by Go: the last search ended by its own stop tests (depth limit,
  // depth 31, a mate score or the soft time limit), not by an abort.
  bool searchFinished = false;
  // A stop request has waited long enough for the first iteration.
  bool stopGraceOver = false;

  Search();
  ~Search();
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // Game record.
  void newGame(BitBoard* gameBoard);
  // The game record starts afresh from the game board as it stands: no move
  // before it can be taken back, no earlier position counts as a repetition.
  void restartRecord();
  void makeMove(Move* move, BitBoard* gameBoard);
  bool takeback(BitBoard* gameBoard);

  // Setters for the command dispatcher.
  void setComputer(uint8_t side) { computerSide = side; }
  void switchComputer() { computerSide = otherColor(computerSide); }
  void setDepth(int n) {
    maxDepth = n;
    thinkMode = FIXED_DEPTH;
    ponderEnabled = false;
  }
  void setForce(bool flag) { force = flag; }
  void setThinkMode(ThinkMode mode) { thinkMode = mode; }
  void playSideToMove(BitBoard* gameBoard);
  // Until a search raises them, only a mate ends the iterative deepening early.
  void resetStopScores() {
    stopScoreHigh = kMateBound;
    stopScoreLow = -kMateBound;
  }

  // Searching.
  // Searches the game board as the request asks; the listener (if any)
  // hears of every completed iteration and of the end.
  void Go(Move* result, BitBoard* gameBoard, const SearchLimits& limits, SearchListener* listener = nullptr);
  // Go's steps: the root, the limits and the counters set up; the move
  // returned when no iteration, or one without a best move, completed.
  void startSearch(BitBoard* gameBoard, const SearchLimits& limits);
  void settleResult(Move* result, bool completedOne, const SearchLimits& limits);
  GameEnd gameEnd(MoveList* legalMoves, BitBoard* gameBoard);
  // The searched moves of all the threads of the last (or the running)
  // search: the main thread's alone with one thread.
  int64_t totalNodes() const;

  // The main thread's limits (Searcher's deferStop and limitReached):
  // pondering and analysing have none, the clock and the node limit end
  // the search.
  bool mainDeferStop();
  bool mainLimitReached() { return !pondering && !analyzing && clockRunOut(); }
  // Reads the clock; true (and the search aborted) once the limit has passed.
  bool clockRunOut();

 private:
  // The helper threads, made at the first search with more than one thread,
  // and how many of them the last search ran.
  HelperPool* helpers_ = nullptr;
  int32_t helpersRunning_ = 0;
};

// The one Search of the program.
extern Search* theSearch;

#endif
