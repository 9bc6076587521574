// Whole games on the UCI clock rule, before and after the soft limit: the
// time left at the end, the mean time a move, the lowest clock after a move
// and the move that ran out of time. No engine runs: each move takes its
// budget (the old rule, whose search ran to its limit), or under the new rule
// its hard limit ("worst") or its soft limit and a random part of the rest
// ("typical"), then loses `lost` ms outside the search; the increment comes
// after the move.
// Usage: clocksim [Move Overhead ms, default 30] [ms lost a move, default the overhead]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "search/clock.h"

namespace {

// The rule before the soft limit: the overhead of 100 moves kept back in
// sudden death, the rest shared over 50 moves.
int32_t oldBudget(const UciClock& c) {
  const int64_t overhead = std::clamp<int64_t>(c.overhead, 0, INT32_MAX);
  const int64_t left = std::min<int64_t>(c.timeLeft, INT32_MAX);
  const int64_t increment = std::clamp<int64_t>(c.increment, 0, INT32_MAX);
  const int64_t moves = c.movesToGo > 0 ? std::min<int64_t>(c.movesToGo, 50) : 50;
  const int64_t reserve = c.movesToGo > 0 ? moves + 2 : 100;
  const int64_t pool = left + increment * (moves - 1) - overhead * reserve;
  if (pool <= 0 || left <= overhead) return 0;
  int64_t budget = pool / moves;
  if (c.ponder) budget += budget / 4;
  return static_cast<int32_t>(std::min(budget, (left - overhead) / 2));
}

struct Control {
  const char* name;
  ClockControl clock;
};

enum class Rule { Old, Worst, Typical };

void play(const Control& c, int64_t overhead, int64_t lost, Rule rule) {
  std::mt19937 random(1);
  const ClockGame g = playClockGame(c.clock, overhead, lost, [&](const UciClock& clock) -> int64_t {
    if (rule == Rule::Old) return oldBudget(clock);
    const MoveTime t = uciMoveTime(clock);
    if (rule == Rule::Worst) return t.hardMillis;
    return t.softMillis + static_cast<int64_t>(random() % (t.hardMillis - t.softMillis + 1));
  });
  const char* names[] = {"old", "new worst", "new typical"};
  char flag[32] = "no";
  if (g.flaggedAt) std::snprintf(flag, sizeof flag, "move %d", g.flaggedAt);
  std::printf("%-18s %-12s %9lld %9.1f %9lld  %s\n", c.name, names[static_cast<int>(rule)],
              static_cast<long long>(g.finalClock), static_cast<double>(g.searched) / c.clock.moves,
              static_cast<long long>(g.lowestClock), flag);
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t overhead = argc > 1 ? std::atoll(argv[1]) : 30;
  const int64_t lost = argc > 2 ? std::atoll(argv[2]) : overhead;
  const Control controls[] = {
      {"1 s + 10 ms", 1000, 10, 0, 150},       {"2 s + 20 ms", 2000, 20, 0, 150}, {"10 s + 100 ms", 10000, 100, 0, 150},
      {"1 min + 0", 60000, 0, 0, 150},         {"40 moves in 10 s", 10000, 0, 40, 150},
  };
  std::printf("150 moves, Move Overhead %lld ms, %lld ms lost on every move\n", static_cast<long long>(overhead),
              static_cast<long long>(lost));
  std::printf("%-18s %-12s %9s %9s %9s  %s\n", "control", "rule", "end ms", "mean ms", "lowest", "flagged");
  for (const Control& c : controls)
    for (Rule rule : {Rule::Old, Rule::Worst, Rule::Typical}) play(c, overhead, lost, rule);
  return 0;
}
