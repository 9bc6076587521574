// The part of a line of play that can be played from its position: what
// thinking lines show. The search's line table may keep entries that a
// shorter or cut-off child line left behind, so a line is walked before it
// is printed.
#ifndef QUORVATH_LEGALLINE_H
#define QUORVATH_LEGALLINE_H

#include <vector>

#include "board/bitboard.h"
#include "board/move.h"

// The longest start of `line` that is a legal sequence from `root`. Empty
// entries (no from or to square) are passed over; the walk stops before the
// first entry that is not legal at its point, and after a move that leaves
// the other side no legal move (mate or stalemate). The moves returned are
// the legal lists' own, every field filled in. `root` is not changed.
std::vector<Move> legalPrefix(const BitBoard& root, const std::vector<Move>& line);

// The legal start of `line` carried on with the moves the transposition
// table keeps for the positions after it, while they are legal and lead to
// no position of the line again, up to `longest` moves in all: the search's
// line cut short by table cut-offs, completed so that a mate line reaches
// the mate. A stored pair that promotes is taken as a queen.
std::vector<Move> lineByTable(const BitBoard& root, const std::vector<Move>& line, size_t longest);

#endif
