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
// In sudden death the overhead of this many moves stays in reserve: once
// the share is spent, that many more moves can still be made at the lowest
// budget. 150-move games on 10 seconds need the room.
constexpr int64_t kReserveMoves = 100;
// Never more than this share of the clock on one move.
constexpr int64_t kLargestShareDivisor = 2;

}  // namespace

// The remaining time, plus the increments still to come, less the overhead
// kept in reserve, is shared out evenly. With the control in sight the
// reserve is the overhead of the moves up to it (and two more).
int32_t uciMoveBudget(const UciClock& c) {
  const int64_t overhead = std::clamp<int64_t>(c.overhead, 0, INT32_MAX);
  const int64_t left = std::min<int64_t>(c.timeLeft, INT32_MAX);
  const int64_t increment = std::clamp<int64_t>(c.increment, 0, INT32_MAX);
  const int64_t moves = c.movesToGo > 0 ? std::min(c.movesToGo, kHorizonMoves) : kHorizonMoves;
  const int64_t reserve = c.movesToGo > 0 ? moves + 2 : kReserveMoves;
  const int64_t pool = left + increment * (moves - 1) - overhead * reserve;
  if (pool <= 0 || left <= overhead) return 0;
  int64_t budget = pool / moves;
  // A ponder hit costs nothing: a little more for the moves that are searched.
  if (c.ponder) budget += budget / 4;
  budget = std::min(budget, (left - overhead) / kLargestShareDivisor);
  return static_cast<int32_t>(budget);
}
