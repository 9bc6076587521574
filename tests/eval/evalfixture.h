// Evaluation tests set up small positions from text such as "Kg1 Ra1 kh8"
// (upper case white, lower case black) and start with an empty pawn table.
#ifndef QUORVATH_TESTS_EVALFIXTURE_H
#define QUORVATH_TESTS_EVALFIXTURE_H

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "bitboard.h"
#include "evaluate.h"
#include "hash.h"
#include "inputthread.h"

inline int8_t squareNamed(const std::string& name) {
  return static_cast<int8_t>((name[1] - '1') * 8 + (name[0] - 'a') + 1);
}

inline int8_t pieceLettered(char letter) {
  const char* const letters = "KQRNBP";
  const char* found = std::strchr(letters, std::toupper(static_cast<unsigned char>(letter)));
  if (!found) return EMPTY;
  const int8_t code = static_cast<int8_t>(found - letters + 1);  // same order as the codes
  return std::isupper(static_cast<unsigned char>(letter)) ? code : static_cast<int8_t>(code + 7);
}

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
      const int8_t piece = pieceLettered(word[0]);
      const int8_t square = squareNamed(word.substr(1));
      EXPECT_NE(piece, EMPTY) << word;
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

  int evaluate(short alpha = -30000, short beta = 30000) { return board->Evaluate(alpha, beta); }

  // Score from white's side, as the terms add up.
  int whiteScore(const std::string& men, int plies = 0) {
    setup(men, WHITE, plies);
    return evaluate();
  }

  PawnEntry& pawnSlot() { return theHash->pawnTable[board->pawnHashKey & theHash->mask]; }

  std::unique_ptr<BitBoard> board;
};

#endif
