// The printed part of a line of play: cut before the first entry that is not
// legal at its point and after a mate or stalemate.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/hash.h"
#include "positions/chessreader.h"
#include "search/legalline.h"
#include "search/searchfixture.h"

namespace {

int8_t square(const std::string& s) { return static_cast<int8_t>((s[0] - 'a') + (s[1] - '1') * 8 + 1); }

// Entries as a search table holds them: from, to and a promotion piece of the
// side that reaches the last rank; "-" is an empty entry.
std::vector<Move> entries(const std::string& text) {
  std::vector<Move> line;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    Move m;
    if (word != "-") {
      m.from = square(word.substr(0, 2));
      m.to = square(word.substr(2, 2));
      if (word.size() == 5) m.promotion = static_cast<int8_t>((word[3] == '8' ? WQUEEN : BQUEEN));
    }
    line.push_back(m);
  }
  return line;
}

std::string joined(const std::vector<Move>& moves) {
  std::string s;
  for (const Move& m : moves) s += (s.empty() ? "" : " ") + SearchFixture::text(m);
  return s;
}

TEST(LegalPrefix, CutsBeforeTheFirstIllegalEntryAndAfterMateOrStalemate) {
  const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  struct Case {
    const char* fen;
    const char* line;
    const char* printed;
  } cases[] = {
      // The line printed at depth 5 after "new", "sd 5", "e2e4": e4d5 is no move.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "e7e5 d2d3 g8f6 e4d5 g8f6", "e7e5 d2d3 g8f6"},
      {start, "e2e4 e7e5 g1f3 b8c6 f1b5", "e2e4 e7e5 g1f3 b8c6 f1b5"},
      {start, "e2e4 - e7e5 -", "e2e4 e7e5"},
      {start, "e7e5 e2e4", ""},
      // A move after the mate, and one after a stalemate.
      {start, "f2f3 e7e5 g2g4 d8h4 e2e4", "f2f3 e7e5 g2g4 d8h4"},
      {"7k/8/8/8/8/8/8/K5Q1 w - - 0 1", "g1g6 h8h7 a1a2", "g1g6"},
      // A promotion must name the piece the move makes.
      {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8q h8h7", "a7a8q h8h7"},
      {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8 h8h7", ""},
  };
  for (const Case& c : cases) {
    BitBoard board;
    ASSERT_TRUE(setupFromFen(&board, c.fen)) << c.fen;
    const uint32_t key = board.hashKey;
    EXPECT_EQ(joined(legalPrefix(board, entries(c.line))), c.printed) << c.fen << " / " << c.line;
    EXPECT_EQ(board.hashKey, key) << "the root board is walked on a copy";
  }
}

// The table carries a line on: its stored pairs, while legal, up to a
// position the line has seen or the length asked for.
TEST(LineByTable, FollowsStoredMovesUntilIllegalRepeatedOrLongEnough) {
  const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  struct Case {
    const char* stored;  // pairs stored for the positions along them
    const char* line;
    size_t longest;
    const char* shown;
  } cases[] = {
      {"e2e4 e7e5 g1f3", "", 10, "e2e4 e7e5 g1f3"},
      {"e2e4 e7e5 g1f3", "e2e4", 10, "e2e4 e7e5 g1f3"},
      {"e2e4 e7e5 g1f3", "d2d4", 10, "d2d4"},
      {"e2e4 e7e5 g1f3", "", 2, "e2e4 e7e5"},
      // Back to the start: the fourth knight move is left out.
      {"g1f3 g8f6 f3g1 f6g8", "", 10, "g1f3 g8f6 f3g1"},
  };
  for (const Case& c : cases) {
    theHash->clear();
    BitBoard board;
    ASSERT_TRUE(setupFromFen(&board, start));
    BitBoard walk(board);
    for (const Move& m : entries(c.stored)) {
      theHash->Insert(&walk, 3, 0, walk.sideToMove, m.from, m.to, EXACT);
      Move played = *legalPrefix(walk, {m}).begin();
      walk.MakeMove(&played);
    }
    EXPECT_EQ(joined(lineByTable(board, entries(c.line), c.longest)), c.shown) << c.stored << " / " << c.line;
  }
  // An illegal pair ends the line where it stands.
  theHash->clear();
  BitBoard board;
  ASSERT_TRUE(setupFromFen(&board, start));
  theHash->Insert(&board, 3, 0, WHITE, square("e2"), square("e5"), EXACT);
  EXPECT_EQ(joined(lineByTable(board, {}, 10)), "");
  theHash->clear();
}

}  // namespace
