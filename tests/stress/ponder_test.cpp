// Rounds of a user move, the engine's reply under a short clock and "remove",
// which interrupts the pondering that follows the reply: nothing may hang,
// no move may get lost or played twice, and the game record afterwards must
// be the one entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "interface/session.h"
#include "stress/stress.h"

namespace {

constexpr int kRounds = 300;
// Moves played for good before the rounds start, so the record is not empty.
constexpr int kKeptRounds = 3;

bool isIllegalMoveLine(const std::string& l) { return l.rfind("Illegal move", 0) == 0; }

// The legal move of that text, or null.
Move* legalMoveNamed(BitBoard& board, const std::string& text) {
  Move* found = nullptr;
  for (Move* m : legalMoveList(board)) {
    if (found == nullptr && coordinates(*m) == text) {
      found = m;
    } else {
      delete m;
    }
  }
  return found;
}

// Plays the user's move and returns the engine's reply, after checking it
// is legal in the position the library reaches.
std::string playRound(Session& s, BitBoard& board, const std::string& userMove) {
  s.sendAll({"time 300", "otim 300", userMove});
  Lines out = s.untilMove();
  if (out.empty()) return "";
  const std::string reply = out.back().substr(5);
  Move* user = legalMoveNamed(board, userMove);
  if (user == nullptr) {
    ADD_FAILURE() << "the test chose an illegal move " << userMove;
    return "";
  }
  board.MakeMove(user);
  const std::vector<std::string> replies = legalMoveTexts(board);
  board.UnmakeMove(user);
  delete user;
  EXPECT_NE(std::find(replies.begin(), replies.end(), reply), replies.end()) << userMove << " " << reply;
  return reply;
}

// Plays a move on the library's board for good.
void keep(BitBoard& board, const std::string& text, std::vector<std::unique_ptr<Move>>& kept) {
  Move* m = legalMoveNamed(board, text);
  ASSERT_NE(m, nullptr) << text;
  board.MakeMove(m);
  kept.emplace_back(m);
}

TEST(StressPonder, RoundsOfMoveReplyAndRemoveUnderAShortClock) {
  Session s;
  ASSERT_TRUE(s.ready());
  s.sendAll({"new", "level 0 1 0", "hard"});
  BitBoard board;
  board.initBoard();
  board.HashCode();
  board.plyCount = 0;
  std::vector<std::unique_ptr<Move>> kept;
  for (int i = 0; i < kKeptRounds; ++i) {
    std::string user = legalMoveTexts(board).front();
    std::string reply = playRound(s, board, user);
    ASSERT_FALSE(reply.empty()) << s.engine.transcriptText();
    ASSERT_NO_FATAL_FAILURE(keep(board, user, kept));
    ASSERT_NO_FATAL_FAILURE(keep(board, reply, kept));
  }
  ASSERT_EQ(kept.size(), 2u * kKeptRounds);

  const std::vector<std::string> choices = legalMoveTexts(board);
  for (int round = 0; round < kRounds; ++round) {
    std::string reply = playRound(s, board, choices[round % choices.size()]);
    ASSERT_FALSE(reply.empty()) << "round " << round;
    // Every other round the takeback waits for the pondering to show.
    if (round % 2 == 1) s.engine.readUntil(isThinkingLine, waitMs(2000));
    s.send("remove");
  }

  s.send("force");
  s.sync();
  EXPECT_EQ(countIf(s.engine.transcript(), isIllegalMoveLine), 0u);
  EXPECT_EQ(countIf(s.engine.transcript(), isMoveLine), size_t(kKeptRounds + kRounds));
  s.send("bd");
  EXPECT_EQ(s.sync(), capturedLines([&] { printBoard(board); }));
  for (size_t i = 0; i <= kept.size(); ++i) s.send("undo");
  EXPECT_EQ(s.sync(), Lines{"Takeback not possible"});
  s.send("quit");
  EXPECT_EQ(s.engine.waitExit(kStressReplyMs), 0);
}

}  // namespace
