// The engine's move input as a search of a board's legal moves, for typed
// moves and for the move words of game files.
#ifndef QUORVATH_MOVEINPUT_H
#define QUORVATH_MOVEINPUT_H

#include "board/bitboard.h"
#include "board/move.h"

// The legal move of the board that the text names (castling words,
// coordinates or the short notation), or null; the caller owns the move.
// A castling word in the text is replaced by its coordinate form, so the
// buffer holds at least five characters. A promotion letter (q, r, n, b),
// when given, admits only moves promoting to that piece. Typed pawn moves
// such as "e5" start from the file's lowest own pawn; with everyPawnOfFile
// every own pawn of the file is tried, as the notation of game files means.
Move* findMove(char* text, BitBoard* board, char promotion = 0, bool everyPawnOfFile = false);

#endif
