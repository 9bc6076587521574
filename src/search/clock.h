// The search's clock, all in one place: the wall clock, the budget of a move
// under the xboard time controls, and one search's start, elapsed time and
// time-up test. Any front end times its searches with it.
#ifndef QUORVATH_CLOCK_H
#define QUORVATH_CLOCK_H

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>

// Milliseconds of a steady clock: only differences mean anything.
inline int64_t nowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The poll of a thread that waits for a flag of another where no wake-up
// can be had (a test run's end, a stop taking effect).
inline void pause10ms() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// The limit of a search that the clock never ends: fixed depth, pondering,
// analysis.
constexpr int32_t kNoTimeLimit = 10000000;

// The budget in milliseconds of a move on the clock ("level", "time"): a
// share of the centiseconds left that grows as the game goes on, movesEach
// being the moves each side has made.
int32_t clockBudget(int32_t centis, int movesEach);

// Under "st": the move time, but never more than the clock holds once the
// interface has sent one ("time" is in centiseconds).
int32_t fixedMoveBudget(int32_t moveMillis, bool clockSent, int32_t clockCentis);

// A UCI clock as "go" gives it. UCI has its own rule, which reads the
// increment and movestogo that UCI GUIs send with every "go".
struct UciClock {
  int64_t timeLeft = 0;   // ms on the engine's clock; may be negative when overdrawn
  int64_t increment = 0;  // ms added after each move
  int64_t movesToGo = 0;  // moves until the next time control; 0 for sudden death
  int64_t overhead = 0;   // ms a move loses outside the search (GUI, pipes)
  bool ponder = false;    // the GUI ponders: some of the replies will be ponder hits
};

// The time a move's search may take, in milliseconds. The search must stop
// by hardMillis; it starts no new iteration once softMillis have gone, since
// that iteration would most likely be cut off. 0 and 0 when the clock is
// (nearly) empty: the search then completes its first iteration only.
struct MoveTime {
  int32_t softMillis = 0;
  int32_t hardMillis = 0;
};

MoveTime uciMoveTime(const UciClock& clock);

// The hard limit of uciMoveTime, for callers that know one limit only.
int32_t uciMoveBudget(const UciClock& clock);

// The UCI rule on xboard's figures ("time" in centiseconds, the increment of
// "level" in seconds, its moves per control, 0 for sudden death), movesMade
// being the moves this side has made in the game.
MoveTime sharedClockMoveTime(int32_t centisLeft, int32_t incrementSeconds, int movesPerControl, int movesMade,
                             int32_t overheadMillis, bool ponder = false);

// A game on a UCI clock without an engine, to try a clock rule: each move
// searches spend(clock) ms and loses `lost` more outside the search; the
// increment comes after the move, and a new control's time after its last.
struct ClockControl {
  int64_t base = 0, increment = 0;
  int64_t movesPerControl = 0;  // 0 for sudden death
  int moves = 0;
};

struct ClockGame {
  int64_t finalClock = 0;
  int64_t lowestClock = 0;  // after a move, before its increment
  int64_t searched = 0;     // ms of search over the game
  int flaggedAt = 0;        // the move that overdrew the clock, 0 if none
};

template <typename Spend>
ClockGame playClockGame(const ClockControl& c, int64_t overhead, int64_t lost, Spend spend) {
  ClockGame g;
  int64_t left = c.base;
  g.lowestClock = left;
  for (int move = 0; move < c.moves; ++move) {
    UciClock clock;
    clock.timeLeft = left;
    clock.increment = c.increment;
    clock.movesToGo = c.movesPerControl ? c.movesPerControl - move % c.movesPerControl : 0;
    clock.overhead = overhead;
    const int64_t used = spend(clock);
    g.searched += used;
    left -= used + lost;
    g.lowestClock = std::min(g.lowestClock, left);
    if (left < 0 && g.flaggedAt == 0) g.flaggedAt = move + 1;
    left += c.increment;
    if (clock.movesToGo == 1) left += c.base;
  }
  g.finalClock = left;
  return g;
}

// One search's clock: when it started, its limit and whether the limit ended
// the search.

// One search's clock: when it started, its limits and whether a limit ended
// the search. The start may be moved by another thread (a ponder hit counts
// from the hit); the rest is the search thread's.
class SearchClock {
 public:
  std::atomic<int64_t> startMillis{0};
  // Hard limit: the search ends once it has gone.
  int32_t limit = 0;
  // Soft limit: no new iteration starts once it has gone.
  int32_t softLimit = 0;
  bool timeUp = false;

  void start() { startFrom(nowMillis()); }
  void startFrom(int64_t millis) { startMillis.store(millis, std::memory_order_relaxed); }

  // Milliseconds since the start, from a fresh reading.
  int32_t elapsed() const {
    const int64_t e = nowMillis() - startMillis.load(std::memory_order_relaxed);
    return static_cast<int32_t>(e > INT32_MAX ? INT32_MAX : e);
  }

  // Reads the clock; true, and timeUp set, once more than the limit has gone.
  bool runOut() {
    if (elapsed() <= limit) return false;
    timeUp = true;
    return true;
  }
  bool pastSoftLimit() const { return elapsed() > softLimit; }
};

#endif
