// The "escapes" diagnostic: how the white king can get out of a check.
// Only king steps and pawn captures of the checker are listed; the squares
// an interposing piece could use are shown as a grid.
#include <cstdio>

#include "board/output.h"
#include "moves/rays.h"
#include "moves/rules.h"
#include "moves/sides.h"

namespace {
// Squares strictly between two squares on one line, empty when they share
// no line or stand next to each other.
Bitboard between(int a, int b) {
  for (int d = EAST; d <= SOUTH_EAST; ++d) {
    if (kRays.ray[d][a] & bitOf(b)) return kRays.ray[d][a] & ~kRays.ray[d][b] & ~bitOf(b);
  }
  return 0;
}

// The king is lifted off the board first, so that a square behind it on
// the checking line counts as attacked.
void kingEscapes(BitBoard* board, MoveList* list, int king) {
  Bitboard kingBit = bitOf(king);
  board->whiteKing &= ~kingBit;
  board->whitePieces &= ~kingBit;
  forEachSquare(board->kingAttacks[king], [&](int to) {
    if (board->whitePieces & bitOf(to)) return;
    if (attacked(board, WHITE, static_cast<char>(to))) return;
    list->Push(new Move(static_cast<int8_t>(king), static_cast<int8_t>(to), 0, 0, WKING), nullptr, 0, board);
  });
  board->whiteKing |= kingBit;
  board->whitePieces |= kingBit;
}

void pawnTakes(BitBoard* board, MoveList* list, int from, int checker) {
  auto add = [&](int8_t promotion) {
    list->Push(new Move(static_cast<int8_t>(from), static_cast<int8_t>(checker), promotion, 0, WPAWN),
               nullptr, 0, board);
  };
  if (checker > 56) {
    add(WQUEEN);
    add(WROOK);
    add(WKNIGHT);
    add(WBISHOP);
  } else {
    add(0);
  }
}

void checkerCaptures(BitBoard* board, MoveList* list, int checker) {
  int file = (checker - 1) % 8;
  Bitboard pawns = board->whitePawns;
  if (checker > 16) {
    if (file != 0 && (pawns & bitOf(checker - 9))) pawnTakes(board, list, checker - 9, checker);
    if (file != 7 && (pawns & bitOf(checker - 7))) pawnTakes(board, list, checker - 7, checker);
  }
  if (board->enPassantSquare != checker || checker + 8 > 64) return;
  auto behind = static_cast<int8_t>(checker + 8), victim = static_cast<int8_t>(checker);
  if (file != 0 && (pawns & bitOf(checker - 1)))
    list->Push(new Move(static_cast<int8_t>(checker - 1), behind, 0, victim, WPAWN), nullptr, 0, board);
  if (file != 7 && (pawns & bitOf(checker + 1)))
    list->Push(new Move(static_cast<int8_t>(checker + 1), behind, 0, victim, WPAWN), nullptr, 0, board);
}

void printAndEmpty(MoveList* list) {
  while (Move* m = list->Pop()) {
    out::write(m->toCoordinates() + "\n");
    delete m;
  }
}
}  // namespace

MoveList* genEscapes(BitBoard* board) {
  MoveList* list = new MoveList;
  if (board->sideToMove != WHITE) return list;
  int king = board->whiteKingSquare;
  if (!onBoard(king)) return list;
  Bitboard checkers = attackedBy(board, WHITE, static_cast<char>(king));
  kingEscapes(board, list, king);
  if (BitBoard::popCount(checkers) > 1) return list;
  int checker = BitBoard::lsb(checkers);
  BitBoard::printBits(checker ? between(king, checker) : 0);
  if (checker) checkerCaptures(board, list, checker);
  printAndEmpty(list);
  return list;
}
