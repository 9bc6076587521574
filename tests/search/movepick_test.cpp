// The picks' shortcuts against the plain way they stand in for: a kept pick
// and the packed records of ArrayPicker against walking the list for the best.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/bitboard.h"
#include "board/move.h"
#include "moves/movelist.h"
#include "moves/scoredmoves.h"
#include "search/movepick.h"
#include "search/search.h"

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

std::unique_ptr<MoveList> scoredList(const std::vector<int>& scores) {
  auto list = std::make_unique<MoveList>();
  for (size_t i = 0; i < scores.size(); ++i)
    list->PushScored(new Move(static_cast<int8_t>(i + 1), 20, 0, 0, WPAWN), scores[i]);
  return list;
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

TEST(FastPathPicks, KeptPickAndPackedRecordsFollowTheListWalk) {
  for (const auto& scores : kScoreLists) {
    const std::vector<int> expected = walkOrder(scores);
    auto kept = scoredList(scores);
    auto records = scoredRecords(scores);
    ArrayPicker picker(*records);
    picker.start();
    for (size_t i = 0; i < expected.size(); ++i) {
      Move* a = theSearch->selectMove(kept.get());
      Move* b = picker.next();
      ASSERT_TRUE(a && b);
      EXPECT_EQ(a->from, expected[i]) << "pick " << i << " of list " << scores.size();
      EXPECT_EQ(b->from, expected[i]) << "pick " << i << " of list " << scores.size();
      delete a;
    }
    EXPECT_EQ(theSearch->selectMove(kept.get()), nullptr);
    EXPECT_EQ(picker.next(), nullptr);
  }
}

// A score changed after an unscored push must not be overruled by a pick
// kept from earlier pushes.
TEST(FastPathPicks, ScoresSetAfterPushAreHonoured) {
  MoveList list;
  list.PushScored(new Move(1, 20, 0, 0, WPAWN), 50);
  list.Push(new Move(2, 20, 0, 0, WPAWN));
  list.head->score = 80;
  Move* m = theSearch->selectMove(&list);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->from, 2);
  delete m;
}

}  // namespace
