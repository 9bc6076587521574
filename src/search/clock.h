// The search's clock, all in one place: the wall clock, the budget of a move
// under the xboard time controls, and one search's start, elapsed time and
// time-up test. Any front end times its searches with it.
#ifndef QUORVATH_CLOCK_H
#define QUORVATH_CLOCK_H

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

// Milliseconds for the search of one move, 0 when the clock is (nearly)
// empty: the search then completes its first iteration only.
int32_t uciMoveBudget(const UciClock& clock);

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
