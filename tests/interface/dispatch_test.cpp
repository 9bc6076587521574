// The settings commands, run in-process on an InterfaceX whose input is a
// text in memory; none of them starts a search, so no thinking loop is needed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "interface/interfac.h"
#include "search/search.h"

namespace {

class InterfaceDispatch : public ::testing::Test {
 protected:
  // Runs the command words of the text; the arguments are read from it too.
  void run(std::string text) {
    text_ = text;
    FILE* in = fmemopen(&text_[0], text_.size(), "r");
    ASSERT_NE(in, nullptr);
    Search* saved = theSearch;
    ui_ = new InterfaceX();  // brings its own Search
    delete ui_->reader;
    ui_->reader = new WordReader(in);
    char word[4096];
    while (ui_->reader->readWord(word, sizeof word)) ui_->dispatch(word);
    search_ = theSearch;
    in_ = in;
    saved_ = saved;
  }
  void TearDown() override {
    if (ui_) delete ui_;
    if (in_) std::fclose(in_);
    if (saved_) theSearch = saved_;
  }
  Search* search_ = nullptr;

 private:
  std::string text_;
  InterfaceX* ui_ = nullptr;
  FILE* in_ = nullptr;
  Search* saved_ = nullptr;
};

TEST_F(InterfaceDispatch, LevelTakesWholeMinutesAndTheIncrement) {
  run("st 3 level 0 2:30 12");
  EXPECT_EQ(search_->thinkMode, ON_CLOCK);
  EXPECT_EQ(search_->moveTime, 2 * 6000);
  EXPECT_EQ(search_->timeLeft, 2 * 6000);
  EXPECT_EQ(search_->increment, 1200);
}

TEST_F(InterfaceDispatch, FixedTimeThenClockTime) {
  run("st 10");
  EXPECT_EQ(search_->thinkMode, FIXED_TIME);
  EXPECT_EQ(search_->moveTime, 10000);
  EXPECT_FALSE(search_->thinking);
}

TEST_F(InterfaceDispatch, TimeOverwritesBothClockValues) {
  run("st 10 time 4500 otim 100");
  EXPECT_EQ(search_->thinkMode, FIXED_TIME);
  EXPECT_EQ(search_->moveTime, 4500);
  EXPECT_EQ(search_->timeLeft, 4500);
}

TEST_F(InterfaceDispatch, DepthAcrossLinesTurnsPonderingOff) {
  run("sd\n5\n");
  EXPECT_EQ(search_->maxDepth, 5);
  EXPECT_EQ(search_->thinkMode, FIXED_DEPTH);
  EXPECT_FALSE(search_->ponderEnabled);
}

TEST_F(InterfaceDispatch, ModesAndSwitches) {
  run("force ics fics.org random beep easy");
  EXPECT_TRUE(search_->force);
  EXPECT_TRUE(search_->icsMode);
  EXPECT_TRUE(search_->randomPlay);
  EXPECT_FALSE(search_->beep);
  EXPECT_FALSE(search_->ponderEnabled);
}

}  // namespace
