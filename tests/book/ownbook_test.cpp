// The engine's own book, as the build makes it from data/bookgames.txt: every
// move of every line is legal, and every one of the first 20 plies is in the
// book from its position, so no line was cut short by a mistyped move.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "board/boardsetup.h"
#include "book/gametext.h"
#include "book/openingbook.h"
#include "moves/moveinput.h"

namespace {

const std::string kGames = std::string(QUORVATH_SOURCE_DIR) + "/data/bookgames.txt";

std::string builtBook() {
  const std::string binary = QUORVATH_BINARY;
  return binary.substr(0, binary.rfind('/')) + "/share/quorvath/Quorvath.obk";
}

// Plays each line and checks its moves against the book.
class LineChecker : public GameListener {
 public:
  explicit LineChecker(const OpeningBook& book) : book_(book) { gameEnd(); }

  void move(const std::string& word) override {
    if (failed_) return;
    ++ply_;
    char text[64];
    std::snprintf(text, sizeof text, "%s", word.c_str());
    std::unique_ptr<Move> m(findMove(text, board_.get(), 0, true));
    if (!m) {
      ADD_FAILURE() << "line " << lines_ << ": " << word << " is no legal move at ply " << ply_;
      failed_ = true;
      return;
    }
    if (ply_ <= 20 && !inBook(*m)) ADD_FAILURE() << "line " << lines_ << ": " << word << " is not in the book";
    board_->MakeMove(m.get());
  }

  void gameEnd() override {
    if (ply_ > 0) {
      ++lines_;
      if (ply_ < 10) ADD_FAILURE() << "line " << lines_ << " has only " << ply_ << " plies";
    }
    board_ = initialBoard();
    ply_ = 0;
    failed_ = false;
  }

  void setUpTag() override { ADD_FAILURE() << "a set-up game in the book's games"; }

  int lines() const { return lines_; }

 private:
  bool inBook(const Move& m) const {
    for (const BookEntry& e : book_.entriesFor(polyglotKey(*board_)))
      if (e.move == polyglotMove(m) && e.weight > 0) return true;
    return false;
  }

  const OpeningBook& book_;
  std::unique_ptr<BitBoard> board_;
  int ply_ = 0;
  int lines_ = 0;
  bool failed_ = false;
};

TEST(OwnBook, EveryLineIsLegalAndInTheBuiltBook) {
  OpeningBook book;
  book.choose(builtBook());
  ASSERT_GT(book.size(), 0u) << builtBook();
  FILE* games = std::fopen(kGames.c_str(), "r");
  ASSERT_NE(games, nullptr) << kGames;
  LineChecker checker(book);
  EXPECT_TRUE(scanGames(games, checker));
  std::fclose(games);
  EXPECT_GT(checker.lines(), 300);
}

}  // namespace
