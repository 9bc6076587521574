// Move words in standard notation, as game files and test suites write them.
#include <gtest/gtest.h>

#include <string>

#include "board/boardsetup.h"
#include "book/gametext.h"
#include "moves/moveinput.h"

namespace {

std::string found(const char* word, BitBoard* board) {
  Move* m = findGameMove(word, board);
  if (!m) return "none";
  std::string s = m->toCoordinates();
  delete m;
  return s;
}

// Pawn moves from either of two doubled pawns, promotions in every written
// form, marks, and words that name no legal move.
TEST(GameMove, StandardNotationTable) {
  auto blackDoubled = boardWith({{squareOf("a1"), WKING}, {squareOf("h8"), BKING},
                                 {squareOf("e7"), BPAWN}, {squareOf("e4"), BPAWN}}, BLACK);
  auto whiteDoubled = boardWith({{squareOf("a1"), WKING}, {squareOf("h8"), BKING},
                                 {squareOf("e2"), WPAWN}, {squareOf("e4"), WPAWN}, {squareOf("d5"), BPAWN}});
  auto promoting = boardWith({{squareOf("a1"), WKING}, {squareOf("h3"), BKING},
                              {squareOf("e7"), WPAWN}, {squareOf("d8"), BROOK}});
  struct Case {
    BitBoard* board;
    const char* word;
    const char* move;
  } cases[] = {
      {blackDoubled.get(), "e6", "e7e6"},  // the upper pawn: typed input takes the other
      {blackDoubled.get(), "e3", "e4e3"},
      {blackDoubled.get(), "e5", "e7e5"},
      {blackDoubled.get(), "e6!?", "e7e6"},
      {whiteDoubled.get(), "e3", "e2e3"},
      {whiteDoubled.get(), "e5", "e4e5"},
      {whiteDoubled.get(), "exd5", "e4d5"},
      {whiteDoubled.get(), "exd5+", "e4d5"},
      {promoting.get(), "e8=Q", "e7e8q"},
      {promoting.get(), "e8=N", "e7e8n"},
      {promoting.get(), "e8Q", "e7e8q"},
      {promoting.get(), "e8=B+", "e7e8b"},
      {promoting.get(), "exd8=R#", "e7d8r"},
      {promoting.get(), "e7e8q", "e7e8q"},  // coordinates still read
      {promoting.get(), "e8=K", "none"},
      {promoting.get(), "Ke3", "none"},
      {promoting.get(), "e9", "none"},
      {whiteDoubled.get(), "e6", "none"},
      {blackDoubled.get(), "", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.word, c.board), c.move) << c.word;
}

// The console's own rule is kept: a typed "e6" starts from the lowest own
// pawn of the file, so the upper of two doubled pawns is not moved by it.
TEST(GameMove, TypedMovesKeepTheirRule) {
  auto blackDoubled = boardWith({{squareOf("a1"), WKING}, {squareOf("h8"), BKING},
                                 {squareOf("e7"), BPAWN}, {squareOf("e4"), BPAWN}}, BLACK);
  char word[8] = "e6";
  Move* m = findMove(word, blackDoubled.get());
  EXPECT_EQ(m, nullptr);
  delete m;
}

}  // namespace
