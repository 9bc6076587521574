// Choosing book moves: in proportion to the weights, never an illegal move,
// castling turned back into the king's two-square move.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "board/boardsetup.h"
#include "book/bookplaces.h"
#include "book/openingbook.h"
#include "positions/tempdir.h"

namespace {

// Books are built byte by byte in a temporary folder, loaded into an OpeningBook and asked for
// moves, so the weights, legality and file checks are seen through pick alone. Entries get their
// key from polyglotKey on the board under test and their move from codeOf, which packs three bits
// each of to-file, to-rank, from-file and from-rank: e2e4 gives 4 + 24 + 256 + 512 = 796.
uint16_t codeOf(const char* text) {
  return uint16_t((text[2] - 'a') | (text[3] - '1') << 3 | (text[0] - 'a') << 6 | (text[1] - '1') << 9);
}

// Keeps the order given and sorts nothing, so a test can store entries out of key order.
std::string bookOf(std::initializer_list<BookEntry> entries) {
  std::string bytes;
  for (const BookEntry& e : entries) appendBookEntry(bytes, e);
  return bytes;
}

std::string picked(OpeningBook& book, BitBoard* board) {
  std::unique_ptr<Move> m(book.pick(board));
  if (!m) return "none";
  return m->toCoordinates().substr(0, 4);
}

TEST(OpeningBookTest, PicksLegalMovesInProportionToTheirWeights) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  auto board = initialBoard();
  const uint64_t key = polyglotKey(*board);
  // Unsorted on purpose, with an entry of another position among them.
  const std::string path = dir.write(
      "book.obk", bookOf({{key, codeOf("e2e4"), 3, 0}, {key + 1, codeOf("a2a3"), 50, 0},
                          {key, codeOf("e2e5"), 1000, 0}, {key, codeOf("g1f3"), 0, 0},
                          {key, codeOf("d2d4"), 1, 0}}));
  OpeningBook book;
  book.load(path.c_str());
  ASSERT_EQ(book.size(), 5u);
  std::map<std::string, int> seen;
  // A failed pick would be counted under "none" and make a third key, so the size check below
  // covers that too. It has to come before the lookups by name, which insert missing keys.
  for (int i = 0; i < 400; ++i) ++seen[picked(book, board.get())];
  EXPECT_EQ(seen.size(), 2u) << "only e2e4 and d2d4 may be played";
  // Three to one: 300 against 100 expected; the margin is many deviations wide.
  EXPECT_GT(seen["e2e4"], 220);
  EXPECT_GT(seen["d2d4"], 40);
  EXPECT_EQ(seen["e2e4"] + seen["d2d4"], 400);
  EXPECT_TRUE(board->samePosition(*initialBoard())) << "the board was left changed";

  // A position out of the book, and a book of nothing but zero weights.
  Move m = moveOf(*board, "e2e4");
  board->MakeMove(&m);
  EXPECT_EQ(picked(book, board.get()), "none");
  dir.write("zero.obk", bookOf({{polyglotKey(*initialBoard()), codeOf("e2e4"), 0, 0}}));
  // The earlier book had playable moves for this position, so "none" also shows that loading
  // replaces the old entries.
  book.load((dir.path() + "/zero.obk").c_str());
  EXPECT_EQ(picked(book, initialBoard().get()), "none");
}

TEST(OpeningBookTest, CastlingIsStoredAsKingTakesRook) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  auto board = boardWith({{E1, WKING}, {H1, WROOK}, {E8, BKING}, {A8, BROOK}});
  board->whiteShortCastle = 1;
  board->blackLongCastle = 1;
  const uint64_t white = polyglotKey(*board);
  // The side to move is part of the key, so each side's castling needs its own entry.
  board->sideToMove = BLACK;
  const uint64_t black = polyglotKey(*board);
  const std::string path =
      dir.write("book.obk", bookOf({{white, codeOf("e1h1"), 1, 0}, {black, codeOf("e8a8"), 1, 0}}));
  OpeningBook book;
  book.load(path.c_str());
  EXPECT_EQ(picked(book, board.get()), "e8c8");
  board->sideToMove = WHITE;
  EXPECT_EQ(picked(book, board.get()), "e1g1");
  // Without the right the same code names no legal move.
  board->whiteShortCastle = 0;
  // The key is taken again after the right is cleared, so the entry is still found and only the
  // move's legality rules it out.
  book.load(dir.write("lost.obk", bookOf({{polyglotKey(*board), codeOf("e1h1"), 1, 0}})).c_str());
  EXPECT_EQ(picked(book, board.get()), "none");
}

TEST(OpeningBookTest, MissingOrDamagedFilesGiveAnEmptyBook) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  auto board = initialBoard();
  const std::string good = bookOf({{polyglotKey(*board), codeOf("e2e4"), 1, 0}});
  OpeningBook book;
  for (const std::string& path : {dir.path() + "/none.obk", dir.write("short.obk", good.substr(0, 15)),
                                  dir.write("long.obk", good + "x"), dir.path()}) {
    SCOPED_TRACE(path);
    // A good book goes in first each time, so a size of zero shows that the failed load emptied
    // it.
    book.load(dir.write("good.obk", good).c_str());
    ASSERT_EQ(book.size(), 1u);
    book.load(path.c_str());
    EXPECT_EQ(book.size(), 0u);
    EXPECT_EQ(picked(book, board.get()), "none");
  }
}

// A book dropped or replaced gives its memory back: only the book in play
// takes room, and no more than its entries.
TEST(OpeningBookTest, ADroppedBookFreesItsMemory) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string large;
  for (uint64_t key = 0; key < 5000; ++key) appendBookEntry(large, {key, codeOf("e2e4"), 1, 0});
  const std::string largePath = dir.write("large.obk", large);
  const std::string smallPath = dir.write("small.obk", bookOf({{1, codeOf("e2e4"), 1, 0}}));
  OpeningBook book;
  const struct {
    const char* then;
    std::size_t entries;
  } steps[] = {{"none", 0}, {"small", 1}, {"missing", 0}, {"odd", 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.then);
    book.choose(largePath);
    ASSERT_EQ(book.size(), 5000u);
    EXPECT_EQ(book.capacity(), 5000u);
    const std::string then = step.then;
    if (then == "none") book.choose(kNoBook);
    else if (then == "small") book.choose(smallPath);
    else if (then == "missing") book.load((dir.path() + "/missing.obk").c_str());
    else book.load(dir.write("odd.obk", "12345").c_str());
    EXPECT_EQ(book.size(), step.entries);
    EXPECT_EQ(book.capacity(), step.entries);
  }
}

}  // namespace
