/*
 * Counts leaves by mutual recursion: perft generates a node's moves, countList plays each and
 * calls perft one ply shallower.
 */
#include "moves/perft.h"

#include "moves/rules.h"

namespace {
uint64_t countList(BitBoard* board, MoveList* list, int depth) {
  uint64_t leaves = 0;
  for (MoveNode* node = list->head; node; node = node->next) {
    board->MakeMove(node->move);
    // Asked after MakeMove, since the test takes the mover to be the side not to move.
    if (!moverLeftKingAttacked(board)) leaves += perft(board, depth - 1);
    board->UnmakeMove(node->move);
  }
  return leaves;
}
}  // namespace

uint64_t perft(BitBoard* board, int depth) {
  if (depth <= 0) return 1;
  // The last ply only needs the number of legal moves.
  if (depth == 1) return static_cast<uint64_t>(countLegalMoves(board));
  MoveList* captures = genCaps(board, nullptr, 0);
  uint64_t leaves = countList(board, captures, depth);
  delete captures;
  // Generated from the same position, as countList unmade every capture.
  MoveList* quiet = genNonCaps(board, nullptr, 0);
  leaves += countList(board, quiet, depth);
  delete quiet;
  return leaves;
}
