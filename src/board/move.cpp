/*
 * Resets a move's leading fields, leaving piece and the saved state alone, and spells moves as
 * text.
 */
#include "board/move.h"

#include "board/notation.h"


Move::Move() : value(0), promotion(0), to(0), from(0), captured(0), enPassantVictim(0) {}

void Move::Clear() {
  value = 0;
  promotion = 0;
  to = 0;
  from = 0;
  captured = 0;
  enPassantVictim = 0;
}

std::string Move::toCoordinates() const {
  char text[6] = {' ', ' ', ' ', ' ', ' ', '\0'};
  writeSquareName(from, text);
  writeSquareName(to, text + 2);
  // Without a promotion this is NUL, so the text ends after four characters, like "e2e4".
  text[4] = promotionLetter(promotion);
  return text;
}
