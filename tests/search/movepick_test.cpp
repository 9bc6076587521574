// ArrayPicker's packed records against the plain way they stand in for:
// walking a list for the best.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/bitboard.h"
#include "board/move.h"
#include "moves/scoredmoves.h"
#include "search/movepick.h"

namespace {

// The origin squares in the order a plain walk picks them: the first node of
// the highest score trades places with the head, then the head goes.
std::vector<int> walkOrder(std::vector<int> scores) {
  std::vector<int> from;  // head first: the last pushed stands first
  for (size_t i = scores.size(); i-- > 0;) from.push_back(static_cast<int>(i) + 1);
  std::reverse(scores.begin(), scores.end());
  std::vector<int> order;
  while (!scores.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < scores.size(); ++i)
      if (scores[i] > scores[best]) best = i;
    order.push_back(from[best]);
    from[best] = from[0];
    scores[best] = scores[0];
    from.erase(from.begin());
    scores.erase(scores.begin());
  }
  return order;
}

// The records a generator would leave for the same pushes.
std::unique_ptr<ScoredMoves> scoredRecords(const std::vector<int>& scores) {
  auto records = std::make_unique<ScoredMoves>();
  int best = -1;
  for (size_t i = 0; i < scores.size(); ++i) {
    records->moves[i] = Move::packed(static_cast<int8_t>(i + 1), 20, 0, 0, WPAWN);
    records->scores[i] = scores[i];
    if (best < 0 || scores[i] >= scores[best]) best = static_cast<int>(i);
  }
  records->count = static_cast<int>(scores.size());
  records->best = best;
  for (size_t i = scores.size(); i % 4; ++i) records->scores[i] = ScoredMoves::kTaken;
  return records;
}

const std::vector<std::vector<int>> kScoreLists = {
    {7},
    {3, 3, 3, 3},
    {5, 9, 1, 9, 3},
    {1, 2, 3, 4, 5, 6, 7, 8},
    {8, 7, 6, 5, 4, 3, 2, 1},
    {0, 100000, 1500, 1500, 0, -300, 1300, 100000, 4, 4},
    {2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 1, 1, 1},
    // Longer than a few groups of four, ties across the groups, the best in
    // a part-filled last group, scores below zero.
    {5, 1, 5, 3, 3, 8, 0, 5, 8, 2, 2, 7, 5, 1, 8, 4, 4, 6, 3, 9, 0, 9, 1},
    {-5, -5, -900, -5, -1, -900, -1, -5, -900},
};

TEST(FastPathPicks, PackedRecordsFollowTheListWalk) {
  for (const auto& scores : kScoreLists) {
    const std::vector<int> expected = walkOrder(scores);
    auto records = scoredRecords(scores);
    ArrayPicker picker(*records);
    picker.start();
    for (size_t i = 0; i < expected.size(); ++i) {
      Move* m = picker.next();
      ASSERT_TRUE(m);
      EXPECT_EQ(m->from, expected[i]) << "pick " << i << " of list " << scores.size();
    }
    EXPECT_EQ(picker.next(), nullptr);
  }
}

}  // namespace
