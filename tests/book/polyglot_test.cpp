// The Polyglot key, move coding and entry bytes against the format's own
// published values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/boardsetup.h"
#include "book/polyglot.h"

namespace {

uint64_t keyAfter(const std::string& moves) { return polyglotKey(*afterMoves(moves)); }

// The check values published with the format: castling rights lost by king
// moves, en passant capturable (e5xf6, b4xc3) and not (d5 beside no pawn).
TEST(PolyglotTest, KeysMatchPublishedCheckValues) {
  const struct {
    const char* moves;
    uint64_t key;
  } cases[] = {
      {"", 0x463b96181691fc9cULL},
      {"e2e4", 0x823c9b50fd114196ULL},
      {"e2e4 d7d5", 0x0756b94461c50fb0ULL},
      {"e2e4 d7d5 e4e5", 0x662fafb965db29d4ULL},
      {"e2e4 d7d5 e4e5 f7f5", 0x22a48b5a8e47ff78ULL},
      {"e2e4 d7d5 e4e5 f7f5 e1e2", 0x652a607ca3f242c1ULL},
      {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", 0x00fdd303c946bdd9ULL},
      {"a2a4 b7b5 h2h4 b5b4 c2c4", 0x3c8123ea7b067637ULL},
      {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", 0x5c3f9b829b279560ULL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moves);
    EXPECT_EQ(keyAfter(c.moves), c.key);
  }
}

// The en-passant file enters the key only when a pawn of the side to move
// stands beside the pawn that has just advanced two squares; an own pawn
// beside it, or a pawn a rank away, does not count.
TEST(PolyglotTest, EnPassantFileOnlyWhenTheSideToMoveCanCapture) {
  const struct {
    const char* moves;
    int file;  // 0 for none, else 1..8
  } cases[] = {
      {"e2e4 d7d5 e4e5 f7f5", 6},
      {"e2e4 d7d5 e4e5 d5d4 c2c4", 3},     // black d4 beside c4
      {"d2d4 a7a6 e2e4", 0},               // only white's own d4 beside e4
      {"e2e4 d7d5", 0},                   // e4 is a rank below d5
      {"h2h4 a7a6 h4h5 g7g5", 7},          // the h-file edge
      {"a2a4 h7h6 a4a5 b7b5", 2},          // the a-file edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moves);
    auto board = afterMoves(c.moves);
    const uint64_t withSquare = polyglotKey(*board);
    board->enPassantSquare = 0;
    const uint64_t without = polyglotKey(*board);
    EXPECT_EQ(withSquare ^ without, c.file ? polyglotRandom[772 + c.file - 1] : 0);
  }
}

TEST(PolyglotTest, CastlingRightsEachHaveTheirKey) {
  auto board = initialBoard();
  const uint64_t all = polyglotKey(*board);
  uint8_t* rights[] = {&board->whiteShortCastle, &board->whiteLongCastle, &board->blackShortCastle,
                       &board->blackLongCastle};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    *rights[i] = 0;
    EXPECT_EQ(polyglotKey(*board) ^ all, polyglotRandom[768 + i]);
    *rights[i] = 1;
  }
}

// Written out by hand: to-file, to-rank, from-file, from-rank, promotion.
uint16_t codeOf(const char* text, int promotion = 0) {
  return uint16_t((text[2] - 'a') | (text[3] - '1') << 3 | (text[0] - 'a') << 6 | (text[1] - '1') << 9 |
                  promotion << 12);
}

TEST(PolyglotTest, MovesAreCodedWithCastlingAsKingTakesRook) {
  auto castles = boardWith({{E1, WKING}, {A1, WROOK}, {H1, WROOK}, {E8, BKING}, {A8, BROOK}, {H8, BROOK},
                            {B7, WPAWN}, {G2, BPAWN}});
  const struct {
    const char* move;
    uint16_t code;
  } cases[] = {
      {"e1g1", codeOf("e1h1")}, {"e1c1", codeOf("e1a1")}, {"e8g8", codeOf("e8h8")},
      {"e8c8", codeOf("e8a8")}, {"e1f1", codeOf("e1f1")}, {"b7b8n", codeOf("b7b8", 1)},
      {"b7a8b", codeOf("b7a8", 2)}, {"b7b8r", codeOf("b7b8", 3)}, {"g2g1q", codeOf("g2g1", 4)},
      {"h1h8", codeOf("h1h8")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.move);
    EXPECT_EQ(polyglotMove(moveOf(*castles, c.move)), c.code);
  }
  EXPECT_EQ(codeOf("e2e4"), 0x031c);
}

TEST(PolyglotTest, EntriesAreSixteenBigEndianBytes) {
  const BookEntry entry{0x0102030405060708ULL, 0x090a, 0x0b0c, 0x0d0e0f10};
  std::string bytes;
  appendBookEntry(bytes, entry);
  ASSERT_EQ(bytes.size(), kBookEntryBytes);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], char(i + 1)) << i;
  const BookEntry back = bookEntryAt(reinterpret_cast<const unsigned char*>(bytes.data()));
  EXPECT_EQ(back.key, entry.key);
  EXPECT_EQ(back.move, entry.move);
  EXPECT_EQ(back.weight, entry.weight);
  EXPECT_EQ(back.learn, entry.learn);
}

}  // namespace
