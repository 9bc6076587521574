// When a move of the engine ends the game, the thinking loop goes idle and
// the input thread may change the game at once: nothing of the loop's may
// still be running then. A sanitizer build that sees a race ends the engine
// with a status other than 0.
#include <gtest/gtest.h>

#include <string>

#include "interface/session.h"
#include "positions/tempdir.h"
#include "stress/stress.h"

namespace {

TEST(StressHandOff, TakebackRightAfterAMatingMove) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  // Ra8 mates; each takeback leaves the engine to move and it mates again.
  const std::string fen = dir.write("mate.fen", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\n");
  Session s;
  // Under the clock with pondering allowed: the loop decides about
  // pondering after the game has ended.
  s.sendAll({"level 0 1 0", "time 300", "load " + fen, "go"});
  for (int round = 0; round < 20; ++round) {
    auto out = s.engine.readUntil("{White mates}", kStressReplyMs);
    ASSERT_TRUE(out) << "round " << round << "\n" << s.engine.transcriptText();
    ASSERT_GE(out->size(), 2u);
    EXPECT_EQ((*out)[out->size() - 2], "move a1a8");
    s.send("undo");
  }
  s.sendAll({"force", "quit"});
  EXPECT_EQ(s.engine.waitExit(kStressReplyMs), 0);
}

}  // namespace
