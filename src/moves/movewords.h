// Move words as UCI GUIs send them in "position ... moves".
#ifndef QUORVATH_MOVEWORDS_H
#define QUORVATH_MOVEWORDS_H

#include <memory>
#include <string>

#include "board/bitboard.h"
#include "board/move.h"

// The legal move of the board that a coordinate word names ("e2e4",
// "a7a8q"), or null. Some GUIs write the promotion letter in upper case and
// castling as the king taking its own rook ("e1h1"); both are taken.
std::unique_ptr<Move> legalMoveOfWord(BitBoard* board, const std::string& word);

#endif
