// A game of 1,500 plies entered in force mode, with fixed-depth searches in
// between: the engine's board, its legal moves and its game record must stay
// those the moves imply, as replayed with the library in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "interface/session.h"
#include "stress/stress.h"

namespace {

constexpr int kPlies = 1500;
// Pawns have some thirty single steps between them before they block each
// other; one every forty plies lasts the game and resets the fifty-move count.
constexpr int kPawnEvery = 40;
constexpr int kSearchEvery = 150;
constexpr int kCompareEvery = 250;

// Plays a game of pieces wandering about: no captures, no position a third
// time, no checks, never a move that leaves the other side without a move,
// and a pawn step now and then.
class ShuffleGame {
 public:
  ShuffleGame() : random_(1500) {
    board_.initBoard();
    board_.HashCode();
    board_.plyCount = 0;
    ++seen_[key()];
  }
  ~ShuffleGame() {
    for (Move* m : played_) delete m;
  }

  BitBoard& board() { return board_; }

  // Plays the next move and returns its text; empty when no move is left.
  std::string next() {
    std::vector<Move*> moves = legalMoveList(board_);
    std::shuffle(moves.begin(), moves.end(), random_);
    // Single pawn steps first when one is due, then the other quiet moves.
    const bool pawnDue = ++sincePawn_ >= kPawnEvery;
    std::stable_sort(moves.begin(), moves.end(), [&](Move* a, Move* b) { return rank(a, pawnDue) < rank(b, pawnDue); });
    Move* chosen = nullptr;
    for (Move* m : moves) {
      if (chosen == nullptr && acceptable(m)) {
        chosen = m;
      } else {
        delete m;
      }
    }
    if (chosen == nullptr) return "";
    if (isPawn(chosen)) sincePawn_ = 0;
    board_.MakeMove(chosen);
    ++seen_[key()];
    played_.push_back(chosen);
    return coordinates(*chosen);
  }

 private:
  uint64_t key() const { return (uint64_t(board_.hashKey) << 1) | board_.sideToMove; }
  bool isPawn(const Move* m) const {
    const int8_t p = board_.getSquare(m->from);
    return p == WPAWN || p == BPAWN;
  }
  bool isCapture(const Move* m) const { return board_.getSquare(m->to) != EMPTY || m->enPassantVictim != 0; }
  int rank(const Move* m, bool pawnDue) const {
    if (isCapture(m)) return 3;
    if (!isPawn(m)) return pawnDue ? 1 : 0;
    const bool singleStep = std::abs(m->to - m->from) == 8;
    if (pawnDue) return singleStep ? 0 : 2;
    return 2;
  }
  bool acceptable(Move* m) {
    if (isCapture(m)) return false;
    board_.MakeMove(m);
    const bool fresh = seen_[key()] < 2;
    // A check could leave only captures to answer it.
    const uint8_t side = board_.sideToMove;
    const int8_t king = side == WHITE ? board_.whiteKingSquare : board_.blackKingSquare;
    const bool check = attacked(&board_, static_cast<char>(side), king);
    MoveList* replies = getLegalMoves(&board_);
    const bool goesOn = !replies->Empty();
    delete replies;
    board_.UnmakeMove(m);
    return fresh && !check && goesOn;
  }

  BitBoard board_;
  std::mt19937 random_;
  std::map<uint64_t, int> seen_;
  std::vector<Move*> played_;
  int sincePawn_ = 0;
};

Lines legalAsListed(Session& s) {
  s.send("legal");
  Lines out = s.sync();
  Lines moves;
  for (const std::string& line : out)
    if (line.size() >= 4 && line.size() <= 5 && line[0] >= 'a' && line[0] <= 'h') moves.push_back(line);
  return moves;
}

// Everything "bd" prints, to compare with the library's printout.
Lines boardAsShown(Session& s) {
  s.send("bd");
  return s.sync();
}

// A search from the current position whose move is then taken back.
void searchAndTakeBack(Session& s, ShuffleGame& game) {
  s.send("go");
  Lines out = s.untilMove();
  ASSERT_FALSE(out.empty());
  const std::vector<std::string> legal = legalMoveTexts(game.board());
  EXPECT_NE(std::find(legal.begin(), legal.end(), out.back().substr(5)), legal.end()) << out.back();
  s.sendAll({"force", "undo"});
}

TEST(StressLongGame, FifteenHundredPliesInForceModeKeepTheBoard) {
  Session s;
  ASSERT_TRUE(s.ready());
  s.sendAll({"new", "force", "sd 3"});
  ShuffleGame game;
  int plies = 0;
  while (plies < kPlies) {
    std::string move = game.next();
    ASSERT_FALSE(move.empty()) << "no quiet move left after " << plies << " plies";
    s.send(move);
    ++plies;
    if (plies % kSearchEvery == 0) {
      ASSERT_NO_FATAL_FAILURE(searchAndTakeBack(s, game));
    }
    if (plies % kCompareEvery == 0) {
      ASSERT_EQ(legalAsListed(s), legalMoveTexts(game.board())) << "ply " << plies;
    }
  }
  BitBoard& board = game.board();
  EXPECT_EQ(board.plyCount, kPlies);
  EXPECT_EQ(boardAsShown(s), capturedLines([&] { printBoard(board); }));

  // Every move is still in the record, and no more.
  for (int i = 0; i < kPlies / 2; ++i) s.send("remove");
  s.send("undo");
  EXPECT_EQ(s.sync(), Lines{"Takeback not possible"});
  BitBoard initial;
  initial.initBoard();
  initial.HashCode();
  initial.plyCount = 0;
  EXPECT_EQ(boardAsShown(s), capturedLines([&] { printBoard(initial); }));
  EXPECT_EQ(countIf(s.engine.transcript(), [](const std::string& l) { return l.rfind("Illegal", 0) == 0; }), 0u)
      << s.engine.transcriptText();
  s.send("quit");
  EXPECT_EQ(s.engine.waitExit(kStressReplyMs), 0);
}

}  // namespace
