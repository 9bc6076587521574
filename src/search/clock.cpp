// The budget of a move by think mode and clock.
#include "search/clock.h"

#include <algorithm>


namespace {

// Below these many centiseconds left the share gives way to fixed budgets.
const int32_t kShareFloor = 6000;
const int32_t kSecondFloor = 3000;
const int32_t kLastSeconds = 2000;
// The fixed budgets (milliseconds) between those marks, and the part of what
// is left below the last.
const int32_t kSecondBudget = 1000;
const int32_t kHalfSecondBudget = 500;
const int kLastSecondsPart = 80;
// The share of the clock is 1 / (horizon - moves made): the horizon is
// kEarlyHorizon moves until kEarlyMoves, kMiddleHorizon until kMiddleMoves,
// then always kLateMargin moves ahead, that is a tenth of what is left.
const int kEarlyMoves = 20, kEarlyHorizon = 40;
const int kMiddleMoves = 40, kMiddleHorizon = 60;
const int kLateMargin = 10;

}  // namespace

// In 64 bits, since the clock may hold any 32-bit value; every share is at
// most a tenth of what is left, so the result fits again.
int32_t clockBudget(int32_t centis, int movesEach) {
  // An overdrawn clock gets the smallest budget, never a negative one.
  if (centis <= 0) return 0;
  const int64_t millis = int64_t{centis} * 10;
  // A fixed 500 ms a move empties the last 30 seconds of a sudden-death
  // clock in some fifty moves, and every move costs about 40 ms of polling on
  // top of its budget: below 20 seconds spend an eightieth of what is left,
  // so endgames of 200 moves still fit into one minute.
  if (centis < kLastSeconds) return static_cast<int32_t>(millis / kLastSecondsPart);
  if (centis < kSecondFloor) return kHalfSecondBudget;
  if (centis < kShareFloor) return kSecondBudget;
  const int horizon = movesEach < kEarlyMoves    ? kEarlyHorizon
                      : movesEach < kMiddleMoves ? kMiddleHorizon
                                                 : movesEach + kLateMargin;
  return static_cast<int32_t>(millis / (horizon - movesEach));
}

int32_t fixedMoveBudget(int32_t moveMillis, bool clockSent, int32_t clockCentis) {
  int64_t budget = std::max(moveMillis, 0);
  if (clockSent) budget = std::min(budget, std::max(int64_t{clockCentis} * 10, int64_t{0}));
  return static_cast<int32_t>(budget);
}

namespace {

// UCI: the moves a clock is shared out over when no control is nearer.
constexpr int64_t kHorizonMoves = 50;
// The overhead of this many moves to come is kept back besides this move's
// own: more would leave most of a short clock unused wherever the GUI loses
// less than the overhead, which is nearly always.
constexpr int64_t kOverheadMoves = 10;
// This part of the clock is never planned for, so that a clock that falls
// keeps shrinking the budgets before it is empty.
constexpr int64_t kReserveDivisor = 20;
// A move's hard limit is at most this many times its share, and never more
// than this share of what the clock holds after its overhead: a move always
// leaves half of that for the next.
constexpr int64_t kHardShareMultiple = 2;
constexpr int64_t kLargestShareDivisor = 2;

}  // namespace

// What this move may take is the clock less its own overhead. A twentieth
// of it stays in reserve; the rest, with the increments of the moves to
// come within the horizon and less the overhead of the next few moves, is
// shared out evenly. The share is the target: no iteration starts after
// half of it, and the search ends at twice it.
MoveTime uciMoveTime(const UciClock& c) {
  const int64_t overhead = std::clamp<int64_t>(c.overhead, 0, INT32_MAX);
  const int64_t increment = std::clamp<int64_t>(c.increment, 0, INT32_MAX);
  // Clamped at both ends: the lowest clock less the overhead would overflow.
  const int64_t available = std::clamp<int64_t>(c.timeLeft, INT32_MIN, INT32_MAX) - overhead;
  if (available <= 0) return {};
  const int64_t moves = c.movesToGo > 0 ? std::min(c.movesToGo, kHorizonMoves) : kHorizonMoves;
  const int64_t kept = std::min(moves, kOverheadMoves) - 1;
  const int64_t pool = available - available / kReserveDivisor + (moves - 1) * increment - kept * overhead;
  int64_t share = std::max<int64_t>(pool / moves, 0);
  // A ponder hit costs nothing: a little more for the moves that are searched.
  if (c.ponder) share += share / 4;
  const int64_t hard = std::min(share * kHardShareMultiple, available / kLargestShareDivisor);
  const int32_t hardMillis = static_cast<int32_t>(hard);
  return {static_cast<int32_t>(std::min(share / 2, hard)), hardMillis};
}

int32_t uciMoveBudget(const UciClock& c) { return uciMoveTime(c).hardMillis; }

MoveTime sharedClockMoveTime(int32_t centisLeft, int32_t incrementSeconds, int movesPerControl, int movesMade,
                             int32_t overheadMillis, bool ponder) {
  UciClock c;
  c.timeLeft = int64_t{centisLeft} * 10;
  c.increment = int64_t{incrementSeconds} * 1000;
  if (movesPerControl > 0) c.movesToGo = movesPerControl - std::max(movesMade, 0) % movesPerControl;
  c.overhead = overheadMillis;
  c.ponder = ponder;
  return uciMoveTime(c);
}
