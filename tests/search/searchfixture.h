// A game board and a clean global Search for each test, with helpers to play
// moves by their text and to run fixed-depth searches quietly.
#ifndef QUORVATH_TESTS_SEARCHFIXTURE_H
#define QUORVATH_TESTS_SEARCHFIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "board/bitboard.h"
#include "moves/rules.h"
#include "positions/chessreader.h"
#include "board/hash.h"
#include "search/search.h"
#include "interface/xboardsearch.h"

class SearchFixture : public ::testing::Test {
 protected:
  BitBoard* game = nullptr;
  ThinkMode savedThinkMode = ON_CLOCK;
  int savedMaxDepth = 31, savedMoveTime = 30000;
  bool savedPonder = true, savedIcs = false;

  void SetUp() override {
    savedThinkMode = theSearch->thinkMode;
    savedMaxDepth = theSearch->maxDepth;
    savedMoveTime = theSearch->moveMillis;
    savedPonder = theSearch->ponderEnabled;
    savedIcs = theSearch->icsMode;
    game = new BitBoard();
    game->initBoard();
    game->HashCode();
    theSearch->newGame(game);
  }

  void TearDown() override {
    theSearch->thinkMode = savedThinkMode;
    theSearch->maxDepth = savedMaxDepth;
    theSearch->moveMillis = savedMoveTime;
    theSearch->ponderEnabled = savedPonder;
    theSearch->icsMode = savedIcs;
    theSearch->newGame(game);
    delete game;
  }

  void setFen(const char* fen) { ASSERT_TRUE(setupFromFen(game, fen)) << fen; }

  // A copy of the legal move of the game board written as text, or null.
  Move* legalMove(const std::string& text) {
    MoveList* list = getLegalMoves(game);
    Move* found = nullptr;
    for (MoveNode* n = list->head; n && !found; n = n->next) {
      if (text == n->move->toCoordinates()) found = new Move(*n->move);
    }
    delete list;
    return found;
  }

  // Plays blank-separated moves through the game record.
  void play(const std::string& moves) {
    std::istringstream in(moves);
    std::string word;
    while (in >> word) {
      Move* m = legalMove(word);
      ASSERT_NE(m, nullptr) << word;
      theSearch->makeMove(m, game);
    }
  }

  // A fixed-depth search of the engine's own move; output goes to *out.
  Move search(int depth, std::string* out = nullptr) {
    theSearch->thinkMode = FIXED_DEPTH;
    theSearch->maxDepth = depth;
    theSearch->computerSide = game->sideToMove;
    Move result;
    ::testing::internal::CaptureStdout();
    ThinkingLines lines;
    theSearch->Go(&result, game, xboardRequest(*theSearch, *game), &lines);
    std::string text = ::testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return result;
  }


 public:
  static std::string text(const Move& m) {
    return m.toCoordinates();
  }
};

#endif
