// Random set-ups for tests, impossible ones included: kings missing or
// doubled, the side not to move in check, pawns on the back ranks, any
// castling rights and en-passant fields the reader can read.
#ifndef QUORVATH_TESTS_RANDOMSETUP_H
#define QUORVATH_TESTS_RANDOMSETUP_H

#include <memory>
#include <random>
#include <string>

#include "board/bitboard.h"

// Rank 8 first, '.' for an empty square, then side, castling and en passant.
inline std::string describe(const BitBoard& b) {
  static const char kLetters[] = ".KQRNBP?kqrnbp";
  std::string text;
  for (int rank = 8; rank >= 1; --rank) {
    for (int file = 1; file <= 8; ++file) text += kLetters[b.getSquare((int8_t)squareAt(file, rank))];
    text += rank > 1 ? "/" : " ";
  }
  text += b.sideToMove == WHITE ? "w " : "b ";
  text += std::to_string(b.whiteShortCastle) + std::to_string(b.whiteLongCastle) +
          std::to_string(b.blackShortCastle) + std::to_string(b.blackLongCastle);
  text += " ep " + std::to_string(b.enPassantSquare);
  return text;
}

// A position as the reader or edit mode leaves it: pieces put on squares,
// then the summaries, keys and the en-passant check of a set-up.
inline std::unique_ptr<BitBoard> randomSetUp(std::mt19937& rng) {
  auto b = std::make_unique<BitBoard>();
  b->ClearBoard();
  auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
  for (int8_t king : {WKING, BKING}) {
    int kings = pick(10) == 0 ? 0 : pick(10) == 0 ? 2 : 1;
    for (int k = 0; k < kings; ++k) b->setSquare((int8_t)(1 + pick(64)), king);
  }
  static const int8_t kMen[] = {WQUEEN, WROOK, WKNIGHT, WBISHOP, WPAWN, WPAWN, WPAWN,
                                BQUEEN, BROOK, BKNIGHT, BBISHOP, BPAWN, BPAWN, BPAWN};
  const int men = pick(18);
  for (int i = 0; i < men; ++i) {
    int8_t square = (int8_t)(1 + pick(64));
    if (b->getSquare(square) == EMPTY) b->setSquare(square, kMen[pick(14)]);
  }
  b->sideToMove = (uint8_t)pick(2);
  b->whiteShortCastle = (uint8_t)pick(2);
  b->whiteLongCastle = (uint8_t)pick(2);
  b->blackShortCastle = (uint8_t)pick(2);
  b->blackLongCastle = (uint8_t)pick(2);
  // What the reader can read: a pawn square on rank 4 or 5, or none.
  b->enPassantSquare = pick(2) ? (int8_t)((pick(2) ? 24 : 32) + 1 + pick(8)) : 0;
  b->fiftyCounter = 0;
  b->HashCode();
  b->countMaterial();
  b->dropImpossibleEnPassant();
  return b;
}

#endif
