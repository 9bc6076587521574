#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "moves/rays.h"
#include "moves/slidertable.h"

namespace {

#if defined(QUORVATH_SLIDER_TABLE)
// The reach the rays give: each line up to and with its first piece.
Bitboard walked(int kind, int square, Bitboard occupied) {
  Bitboard reach = 0;
  for (int d = 4 * kind; d < 4 * kind + 4; ++d)
    for (int s = square; (s = firstBlocker(d, s, ~Bitboard(0))) != 0;) {
      reach |= bitOf(s);
      if (occupied & bitOf(s)) break;
    }
  return reach;
}

// Every square, both kinds, an empty and a full board, pieces on the edges
// only, and sparse and dense random boards.
TEST(SliderTable, ReachIsTheWalkedReach) {
  std::mt19937_64 random(20261226);
  const Bitboard edges = 0xFF818181818181FFULL;
  for (int kind = 0; kind < 2; ++kind)
    for (int s = 1; s <= 64; ++s) {
      std::vector<Bitboard> boards = {0, ~Bitboard(0), edges};
      for (int i = 0; i < 200; ++i) boards.push_back(i % 2 ? random() & random() & random() : random() | random());
      for (Bitboard occupied : boards) {
        ASSERT_EQ(kSliderTable.reach(kind, s, occupied), walked(kind, s, occupied))
            << "kind " << kind << " square " << s << " occupied " << std::hex << occupied;
        ASSERT_EQ(kSliderTable.reachAt(kind, scanIndex(s), occupied), walked(kind, s, occupied))
            << "kind " << kind << " scan place of square " << s << " occupied " << std::hex << occupied;
      }
    }
}
#endif

}  // namespace
