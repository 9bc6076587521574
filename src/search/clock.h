// The search's clock, all in one place: the wall clock, the budget of a move
// under the xboard time controls, and one search's start, elapsed time and
// time-up test. Any front end times its searches with it.
#ifndef QUORVATH_CLOCK_H
#define QUORVATH_CLOCK_H

#include <chrono>
#include <cstdint>
#include <thread>

// Wall clock read as whole seconds plus milliseconds.
struct TimeStamp {
  int64_t seconds;
  uint16_t millis;
};

inline void readClock(TimeStamp& t) {
  using namespace std::chrono;
  int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  t.seconds = ms / 1000;
  t.millis = static_cast<uint16_t>(ms % 1000);
}

// Milliseconds from a to b.
inline int32_t millisBetween(const TimeStamp& a, const TimeStamp& b) {
  return static_cast<int32_t>((b.seconds - a.seconds) * 1000 + (static_cast<int>(b.millis) - static_cast<int>(a.millis)));
}

// A step of either thread while it polls a flag of the other: 10 ms asleep.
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

// One search's clock: when it started, its limit and whether the limit ended
// the search.
class SearchClock {
 public:
  TimeStamp startTime{0, 0};
  int32_t limit = 0;
  bool timeUp = false;

  void start() { readClock(startTime); }

  // Runs the search's preparation (history cleared, table marked stale) and
  // starts the clock. A search of the engine's own move, or an analysis, is
  // timed from when the preparation is done, so that its budget does not pay
  // for it; a ponder search is timed from before it.
  template <typename Preparation>
  void startAround(bool ownMoveOrAnalysis, Preparation prepare) {
    if (!ownMoveOrAnalysis) start();
    prepare();
    if (ownMoveOrAnalysis) start();
  }

  // Milliseconds since the start, from a fresh reading.
  int32_t elapsed() const {
    TimeStamp now;
    readClock(now);
    return millisBetween(startTime, now);
  }

  // Reads the clock; true, and timeUp set, once more than the limit has gone.
  bool runOut() {
    if (elapsed() <= limit) return false;
    timeUp = true;
    return true;
  }
};

#endif
