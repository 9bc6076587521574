// Evaluation tests set up small positions from text such as "Kg1 Ra1 kh8"
// (upper case white, lower case black) and start with an empty pawn table.
#ifndef QUORVATH_TESTS_EVALFIXTURE_H
#define QUORVATH_TESTS_EVALFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "board/bitboard.h"
#include "board/inputthread.h"
#include "board/notation.h"
#include "eval/evaluate.h"
#include "board/hash.h"

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    theHash->clear();
    onInputThread = false;
    board = std::make_unique<BitBoard>();
  }
  void TearDown() override { onInputThread = false; }

  // Loads the men as a position loader would: no castling rights, no
  // en-passant square, summaries and keys recomputed.
  BitBoard& setup(const std::string& men, uint8_t side = WHITE, int plies = 0) {
    board->ClearBoard();
    std::istringstream words(men);
    std::string word;
    while (words >> word) {
      const int8_t piece = pieceFromLetter(word[0]);
      const int8_t square = squareFromString(word.c_str() + 1);
      EXPECT_NE(piece, EMPTY) << word;
      EXPECT_NE(square, 0) << word;
      EXPECT_EQ(board->getSquare(square), EMPTY) << "two men on " << word;
      board->setSquare(square, piece);
    }
    board->sideToMove = side;
    board->whiteShortCastle = board->whiteLongCastle = 0;
    board->blackShortCastle = board->blackLongCastle = 0;
    board->enPassantSquare = 0;
    board->fiftyCounter = 0;
    board->plyCount = plies;
    board->countMaterial();
    board->HashCode();
    return *board;
  }

  int evaluate(short alpha = -30000, short beta = 30000) { return ::evaluate(*board, alpha, beta); }

  // Score from white's side, as the terms add up.
  int whiteScore(const std::string& men, int plies = 0) {
    setup(men, WHITE, plies);
    return evaluate();
  }

  PawnEntry pawnEntry() const { return theHash->pawnTable[board->pawnHashKey & theHash->mask].load(); }
  void setPawnEntry(const PawnEntry& e) { theHash->pawnTable[board->pawnHashKey & theHash->mask].store(e); }

  std::unique_ptr<BitBoard> board;
};

#endif
