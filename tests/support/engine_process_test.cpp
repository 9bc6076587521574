// The harness itself: a broken harness would make every end-to-end test lie.
#include <gtest/gtest.h>

#include <chrono>

#include "support/engine_process.h"

TEST(EngineProcessTest, EchoesLinesAndReportsExitStatus) {
  EngineProcess cat("/bin/cat");
  ASSERT_TRUE(cat.started());
  ASSERT_TRUE(cat.send("one\ntwo\nthree"));
  EXPECT_EQ(cat.readLine(waitMs(2000)), "one");
  auto upTo = cat.readUntil("two", waitMs(2000));
  ASSERT_TRUE(upTo);
  EXPECT_EQ(*upTo, std::vector<std::string>{"two"});
  cat.closeInput();
  // The last line has no newline and still arrives at end of output.
  EXPECT_EQ(cat.readToEof(waitMs(2000)), std::vector<std::string>{"three"});
  EXPECT_EQ(cat.waitExit(waitMs(2000)), 0);
  EXPECT_EQ(cat.transcript().size(), 3u);
}

TEST(EngineProcessTest, TimeoutsNeverHang) {
  EngineProcess silent("/bin/sleep", {"30"});
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(silent.readLine(100));
  EXPECT_FALSE(silent.readUntil("x", 100));
  EXPECT_FALSE(silent.readToEof(100));
  EXPECT_FALSE(silent.waitExit(100));  // killed
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(waitMs(5000)));
}

TEST(EngineProcessTest, ExitStatusAndMissingProgram) {
  EngineProcess sh("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, EngineProcess::Stderr::Merge);
  auto lines = sh.readToEof(waitMs(2000));
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"out", "err"}));
  EXPECT_EQ(sh.waitExit(waitMs(2000)), 3);

  EngineProcess missing("/nonexistent/program");
  EXPECT_EQ(missing.waitExit(waitMs(2000)), 127);
  // Writing to a child that is gone fails instead of raising SIGPIPE.
  EXPECT_FALSE(missing.send("quit\n"));
}

TEST(EngineProcessTest, FullOutputPipeDoesNotBlockExit) {
  EngineProcess loud("/bin/sh", {"-c", "yes | head -c 1000000; exit 0"});
  EXPECT_EQ(loud.waitExit(waitMs(5000)), 0);
  auto lines = loud.readToEof(waitMs(2000));
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 500000u);
}
