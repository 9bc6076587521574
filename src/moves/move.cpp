/*
 * Resets a move's basic fields and spells moves as coordinate text, start square first and any
 * promotion letter last.
 */
#include "move.h"


Move::Move() : value(0), promotion(0), to(0), from(0), captured(0), enPassantVictim(0) {}

void Move::Clear() {
  value = 0;
  promotion = 0;
  to = 0;
  from = 0;
  captured = 0;
  enPassantVictim = 0;
}

namespace {
void squareName(int8_t square, char* out) {
  // Squares count from 1: 13 becomes index 12, column 4 and row 1, giving "e2".
  int index = square - 1;
  out[0] = static_cast<char>('a' + index % 8);
  out[1] = static_cast<char>('1' + index / 8);
}
}  // namespace

char promotionLetter(int8_t promotion) {
  switch (promotion) {
    case 2: case 9: return 'q';
    case 3: case 10: return 'r';
    case 4: case 11: return 'n';
    case 5: case 12: return 'b';
    default: return '\0';
  }
}

char* Move::toCoordinates() const {
  char* text = new char[6];
  for (int i = 0; i < 5; ++i) text[i] = ' ';
  text[5] = '\0';
  squareName(from, text);
  squareName(to, text + 2);
  // Without a promotion this stores NUL, so the string ends after four characters.
  text[4] = promotionLetter(promotion);
  return text;
}
