// The Search object: construction, the game record and the repetition stack.
#include "search/search.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

#include "board/sanitizers.h"

Search* theSearch = nullptr;

namespace {
// Room for a long game plus a search line before the stack has to grow.
const size_t kInitialRepeatSlots = 1000;

#if defined(QUORVATH_THREAD_SANITIZER)
// ThreadSanitizer cannot see libgomp's barriers and would report the cleared
// counters as races: clear them on the calling thread, as a runtime that
// declines to fork does.
const bool kForkClear = false;
#else
const bool kForkClear = true;
#endif

// Each thread of the history loop's team clears at least this many counters:
// a thread for fewer costs more to start and wake than it saves.
const int kCountersPerThread = 4096;

// The runtime ends the process when it cannot create a thread of a team, as
// under a tight address-space limit. So every thread that forks tries first
// whether the team's threads can be started at all (each calling thread has a
// team of its own); when they cannot, the loop runs on the calling thread from
// then on, after one line on standard error.
bool teamCanStart(int workers) {
  std::vector<std::thread> started;
  bool ok = true;
  try {
    started.reserve(workers);
    for (int i = 0; i < workers; ++i) started.emplace_back([] {});
  } catch (const std::exception&) {  // no thread (system_error) or no memory for the list
    ok = false;
  }
  for (std::thread& t : started) t.join();
  return ok;
}

// Once a team could not start, no thread forks again (and the line is printed once).
std::atomic<bool> clearAlone{false};

int historyTeam(int counters) {
  thread_local int checked = 1;  // the largest team this thread has seen start
  const int team = std::min(omp_get_max_threads(), (counters + kCountersPerThread - 1) / kCountersPerThread);
  if (!kForkClear || clearAlone || team <= 1) return 1;
  if (team > checked) {
    // One thread more than the team's workers, which stay once started: the
    // input thread, started after the first clear, must still find room.
    if (!teamCanStart(team)) {
      if (!clearAlone.exchange(true))
        std::fprintf(stderr, "quorvath: cannot start threads to clear the history; clearing it on one thread\n");
      return 1;
    }
    checked = team;
  }
  return team;
}

void blankMove(Move& m) {
  m = Move(0, 0, 0, 0, 0);
  m.savedBlackShortCastle = m.savedBlackLongCastle = 0;
  m.savedWhiteShortCastle = m.savedWhiteLongCastle = 0;
  m.savedHashKey = m.savedPawnHashKey = 0;
  m.savedEnPassantSquare = 0;
  m.savedFiftyCounter = 0;
}
}  // namespace

Search::Search() : repeatStack(kInitialRepeatSlots, 0), repeatRoom(kInitialRepeatSlots) {
  board = new BitBoard();
  plyMoves = new ScoredMoves[kMaxPly];
  board->initBoard();
  board->HashCode();
  for (auto& row : pv)
    for (Move& m : row) blankMove(m);
  gameMoves = new MoveList();
  clearHistory();
}

Search::~Search() {
  delete board;
  delete[] plyMoves;
  delete gameMoves;
}

void Search::clearHistory() {
  int32_t* counters = &ordering.history[0][0];
  const int n = static_cast<int>(sizeof ordering.history / sizeof counters[0]);
  const int team = historyTeam(n);
  // Not even a one-thread region: the runtime ends the process when it has no
  // memory for that thread's team, and a thread alone needs none.
  if (team <= 1) {
    std::fill(counters, counters + n, 0);
    return;
  }
#pragma omp parallel for schedule(static) num_threads(team)
  for (int i = 0; i < n; ++i) counters[i] = 0;
}

void Search::restartRecord() {
  repeatCount = 0;
  delete gameMoves;
  gameMoves = new MoveList();
}

void Search::newGame(BitBoard* gameBoard) {
  repeatCount = 0;
  gameBoard->initBoard();
  gameBoard->HashCode();
  // The evaluation's opening test counts plies of this game, not of earlier ones.
  gameBoard->plyCount = 0;
  if (theHash && theHash->ready()) theHash->clear();
  resetStopScores();
  restartRecord();
  timeLeft = moveTime.load();
  clockSent = false;
  computerSide = BLACK;
  force = false;
  quit = false;
  stopRequest = false;
  analyzing = false;
  clock.timeUp = false;
  pondering = false;
  testRunning = false;
  clearHistory();
}

void Search::makeMove(Move* move, BitBoard* gameBoard) {
  gameBoard->MakeMove(move);
  pushRepeat(gameBoard->hashKey);
  gameMoves->Push(move);
}

bool Search::takeback(BitBoard* gameBoard) {
  if (gameMoves->Empty()) return false;
  Move* move = gameMoves->Pop();
  gameBoard->UnmakeMove(move);
  popRepeat();
  delete move;
  resetStopScores();
  return true;
}

void Search::pushRepeat(uint32_t key) {
  // Against the size kept beside the stack: a vector's size is a subtraction
  // and a shift on every searched move.
  if (repeatCount >= repeatRoom) {
    repeatStack.resize(repeatStack.size() * 2 + 1);
    repeatRoom = static_cast<int32_t>(repeatStack.size());
  }
#ifdef QUORVATH_CHECK_BOARD
  assert(static_cast<size_t>(repeatRoom) == repeatStack.size());
#endif
  repeatStack[repeatCount++] = key;
}

void Search::popRepeat() {
  if (repeatCount > 0) --repeatCount;
}

// How often the current position occurred before, looking back over the
// reversible stretch and one key beyond it; the scan ends once `enough`
// are found. The lowest slot is found first, so that the loop has one bound.
int Search::countRepetitions(int fifty, int enough) {
  const int n = repeatCount;
  if (n == 0) return 0;
  const uint32_t top = repeatStack[n - 1];
  const int lowest = std::max(n - 2 - fifty, 0);
  int count = 0;
  for (int i = n - 2; i >= lowest; --i)
    if (repeatStack[i] == top && ++count == enough) break;
  return count;
}

void Search::playSideToMove(BitBoard* gameBoard) {
  computerSide = gameBoard->sideToMove;
  force = false;
  resetStopScores();
}
