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
  // Also between runs of one test.
  void TearDown() override {
    if (ui_) delete ui_;
    if (in_) std::fclose(in_);
    if (saved_) theSearch = saved_;
    ui_ = nullptr;
    in_ = nullptr;
    saved_ = nullptr;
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
  EXPECT_EQ(search_->levelCentis, 2 * 6000);
  EXPECT_EQ(search_->timeLeft, 2 * 6000);
  EXPECT_EQ(search_->levelIncrementCentis, 1200);
}

TEST_F(InterfaceDispatch, FixedTimeThenClockTime) {
  run("st 10");
  EXPECT_EQ(search_->thinkMode, FIXED_TIME);
  EXPECT_EQ(search_->moveMillis, 10000);
  EXPECT_FALSE(search_->thinking);
}

// "time" is the clock in centiseconds. Under "st" it leaves the move time
// alone (xboard sends it before every move of a fixed-time game); on the
// game clock it sets both values, as before.
TEST_F(InterfaceDispatch, TimeSetsTheClockAndUnderStOnlyTheClock) {
  struct Case {
    const char* commands;
    ThinkMode mode;
    int32_t moveTime, timeLeft;
    bool clockSent;
  } cases[] = {
      {"st 10 time 4500 otim 100", FIXED_TIME, 10000, 4500, true},
      {"st 5 time 500", FIXED_TIME, 5000, 500, true},
      {"st 0 time 99999999999", FIXED_TIME, 0, INT32_MAX, true},
      {"st 10 time 4500 st 3", FIXED_TIME, 3000, 4500, false},
      {"st 10", FIXED_TIME, 10000, 30000, false},
      {"level 0 5 0 time 4500", ON_CLOCK, 4500, 4500, true},
      {"time 4500 level 0 5 0", ON_CLOCK, 30000, 30000, false},
      {"sd 4 time 4500", FIXED_DEPTH, 4500, 4500, true},
  };
  for (const Case& c : cases) {
    TearDown();
    run(c.commands);
    EXPECT_EQ(search_->thinkMode, c.mode) << c.commands;
    EXPECT_EQ(c.mode == FIXED_TIME ? search_->moveMillis.load() : search_->levelCentis.load(), c.moveTime)
        << c.commands;
    EXPECT_EQ(search_->timeLeft, c.timeLeft) << c.commands;
    EXPECT_EQ(search_->clockSent, c.clockSent) << c.commands;
  }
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
  EXPECT_FALSE(search_->ponderEnabled);
}

}  // namespace
