// Piece letters and square names, as the engine reads and writes them: "K" a
// white king, "q" a black queen, "e4" square 29 (a1 = 1, h8 = 64).
#ifndef QUORVATH_NOTATION_H
#define QUORVATH_NOTATION_H

#include <cstdint>

#include "board/bitboard.h"

// The white code of an upper-case letter K, Q, R, N, B or P; EMPTY for any
// other character.
int8_t whitePieceFromLetter(char letter);
// The code of a piece letter, upper case white and lower case black; EMPTY
// for any other character.
int8_t pieceFromLetter(char letter);
// The code of a white piece's kind for a side: a black code is the white one + 7.
inline int8_t pieceOfSide(int8_t whitePiece, uint8_t side) {
  return side == WHITE ? whitePiece : static_cast<int8_t>(whitePiece + 7);
}
// The letter q, r, n or b of a promotion piece code; NUL for any other code.
char promotionLetter(int8_t promotion);

// File 1..8 of a letter a..h; 0 for any other character.
inline int fileFromLetter(char c) { return c >= 'a' && c <= 'h' ? c - 'a' + 1 : 0; }
// Rank 1..8 of a digit 1..8; 0 for any other character.
inline int rankFromDigit(char c) { return c >= '1' && c <= '8' ? c - '0' : 0; }
// The square a file letter and a rank digit name; 0 when they name none.
inline int8_t squareFromName(char file, char rank) {
  const int f = fileFromLetter(file), r = rankFromDigit(rank);
  return f && r ? static_cast<int8_t>(squareAt(f, r)) : 0;
}
// The square the first two characters of a text name ("e4..." is 29); 0 when
// they name none. The second is read only after a file letter.
inline int8_t squareFromString(const char* text) { return fileFromLetter(text[0]) ? squareFromName(text[0], text[1]) : 0; }
// Writes the two characters of a square's name (1..64), without an end.
void writeSquareName(int square, char* out);

#endif
