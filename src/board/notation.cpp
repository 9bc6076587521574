/*
 * Converts piece letters to codes, and codes and squares back to characters.
 */
#include "board/notation.h"

int8_t whitePieceFromLetter(char letter) {
  switch (letter) {
    case 'K': return WKING;
    case 'Q': return WQUEEN;
    case 'R': return WROOK;
    case 'N': return WKNIGHT;
    case 'B': return WBISHOP;
    case 'P': return WPAWN;
    default: return EMPTY;
  }
}

int8_t pieceFromLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') {
    const int8_t white = whitePieceFromLetter(static_cast<char>(letter - 'a' + 'A'));
    // Must return before the shift to black, or 'x' would come back as EMPTY + 7.
    if (white == EMPTY) return EMPTY;
    return pieceOfSide(white, BLACK);
  }
  return whitePieceFromLetter(letter);
}

char promotionLetter(int8_t promotion) {
  switch (promotion) {
    case WQUEEN: case BQUEEN: return 'q';
    case WROOK: case BROOK: return 'r';
    case WKNIGHT: case BKNIGHT: return 'n';
    case WBISHOP: case BBISHOP: return 'b';
    default: return '\0';
  }
}

void writeSquareName(int square, char* out) {
  // Square 29 gives index 28: 28 % 8 = 4 is 'e', 28 / 8 = 3 is '4'.
  const int index = square - 1;
  out[0] = static_cast<char>('a' + index % 8);
  out[1] = static_cast<char>('1' + index / 8);
}
