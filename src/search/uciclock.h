// The time a UCI clock allows for one move. The xboard clock has its own
// rule (Search::timeBudget); this one reads the increment and movestogo that
// UCI GUIs send with every "go".
#ifndef QUORVATH_UCICLOCK_H
#define QUORVATH_UCICLOCK_H

#include <cstdint>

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

#endif
