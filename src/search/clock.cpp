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
// Without a control in sight, the overhead that the increments do not pay
// is kept back for this many moves: 150-move games in sudden death, or on
// an increment below the overhead, then still fit.
constexpr int64_t kOverheadMoves = 80;
// This part of the clock is never planned for, so that a clock that falls
// keeps shrinking the budgets before it is empty.
constexpr int64_t kReserveDivisor = 10;
// Never more than this share of the clock on one move.
constexpr int64_t kLargestShareDivisor = 2;
// No new iteration past this part of the hard limit: the next one takes
// longer than all before it.
constexpr int32_t kSoftDivisor = 2;

}  // namespace

// What this move may take is the clock less its own overhead. Each move to
// come within the horizon adds its increment less its overhead; the loss of
// those whose increment is below the overhead is kept back, with a tenth of
// the clock, and the rest is shared out evenly. With the control in sight
// the moves up to it are the horizon.
MoveTime uciMoveTime(const UciClock& c) {
  const int64_t overhead = std::clamp<int64_t>(c.overhead, 0, INT32_MAX);
  const int64_t increment = std::clamp<int64_t>(c.increment, 0, INT32_MAX);
  // Clamped at both ends: the lowest clock less the overhead would overflow.
  const int64_t available = std::clamp<int64_t>(c.timeLeft, INT32_MIN, INT32_MAX) - overhead;
  if (available <= 0) return {};
  const int64_t moves = c.movesToGo > 0 ? std::min(c.movesToGo, kHorizonMoves) : kHorizonMoves;
  const int64_t paidMoves = c.movesToGo > 0 ? std::min(c.movesToGo, kOverheadMoves) : kOverheadMoves;
  const int64_t pool = available - available / kReserveDivisor + (moves - 1) * std::max<int64_t>(increment - overhead, 0) -
                       (paidMoves - 1) * std::max<int64_t>(overhead - increment, 0);
  int64_t hard = std::max<int64_t>(pool / moves, 0);
  // A ponder hit costs nothing: a little more for the moves that are searched.
  if (c.ponder) hard += hard / 4;
  hard = std::min(hard, available / kLargestShareDivisor);
  const int32_t hardMillis = static_cast<int32_t>(hard);
  return {hardMillis / kSoftDivisor, hardMillis};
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
