// Small helpers for board tests: a position from a list of pieces, and moves
// from coordinate text.
#ifndef QUORVATH_TESTS_BOARDSETUP_H
#define QUORVATH_TESTS_BOARDSETUP_H

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "board/bitboard.h"
#include "board/move.h"

struct Placement {
  int8_t square;
  int8_t piece;
};

// The position-setting sequence every loader uses: clear, place, then
// recompute keys and summaries. No castling rights, no en-passant square.
inline std::unique_ptr<BitBoard> boardWith(std::initializer_list<Placement> pieces, uint8_t side = WHITE) {
  auto board = std::make_unique<BitBoard>();
  board->ClearBoard();
  for (const Placement& p : pieces) board->setSquare(p.square, p.piece);
  board->sideToMove = side;
  board->whiteShortCastle = board->whiteLongCastle = board->blackShortCastle = board->blackLongCastle = 0;
  board->enPassantSquare = 0;
  board->fiftyCounter = 0;
  board->HashCode();
  board->countMaterial();
  return board;
}

inline std::unique_ptr<BitBoard> initialBoard() {
  auto board = std::make_unique<BitBoard>();
  board->HashCode();
  return board;
}

inline int8_t squareOf(const char* name) { return (int8_t)((name[1] - '1') * 8 + (name[0] - 'a') + 1); }

// A fresh move record for text such as "e2e4" or "e7e8q", with the moving
// piece read from the board; a diagonal pawn step to an empty square is taken
// as en passant.
inline Move moveOf(const BitBoard& b, const char* text) {
  Move m;
  m.value = 0;
  m.from = squareOf(text);
  m.to = squareOf(text + 2);
  m.piece = b.getSquare(m.from);
  m.captured = 0;
  m.promotion = 0;
  m.enPassantVictim = 0;
  const bool white = m.piece < BKING;
  switch (text[4]) {
    case 'q': m.promotion = white ? WQUEEN : BQUEEN; break;
    case 'r': m.promotion = white ? WROOK : BROOK; break;
    case 'n': m.promotion = white ? WKNIGHT : BKNIGHT; break;
    case 'b': m.promotion = white ? WBISHOP : BBISHOP; break;
    default: break;
  }
  const bool pawn = m.piece == WPAWN || m.piece == BPAWN;
  if (pawn && fileOf[m.from] != fileOf[m.to] && b.getSquare(m.to) == EMPTY)
    m.enPassantVictim = (int8_t)(white ? m.to - 8 : m.to + 8);
  return m;
}

// The initial position after coordinate moves separated by blanks.
inline std::unique_ptr<BitBoard> afterMoves(const std::string& moves) {
  auto board = initialBoard();
  std::istringstream words(moves);
  std::string word;
  while (words >> word) {
    Move m = moveOf(*board, word.c_str());
    board->MakeMove(&m);
  }
  return board;
}

#endif
