// FEN texts as UCI's "position fen" takes them. A GUI's position must be
// read whole or refused: the shared reader, lenient for "load", would search
// what is left of a damaged FEN.
#ifndef QUORVATH_FENSTRICT_H
#define QUORVATH_FENSTRICT_H

#include <cstddef>
#include <string>
#include <vector>

#include "board/bitboard.h"

// How many of the words, from the start, are the FEN: its four fields and
// then up to two words starting with a digit or a sign, the move counters.
std::size_t fenWordCount(const std::vector<std::string>& words);

// Why the words are not a whole FEN ("" when they are): eight ranks of
// eight squares, side w or b, castling - or letters of KQkq each at most
// once, en passant - or a square of the rank a pawn of the side that has
// just moved passes over (6 with white to move, 3 with black), and either both move counters, non-negative integers, or neither.
std::string strictFenFault(const std::vector<std::string>& fields);

// The full-move number of a FEN that strictFenFault accepts: 1 without counters.
int fenMoveNumber(const std::vector<std::string>& fields);

// The FEN of a board, with the given full-move number.
std::string fenOfBoard(const BitBoard& board, int moveNumber);

#endif
