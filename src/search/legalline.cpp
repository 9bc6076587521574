// Walking a line of play on a copy of its board.
#include "search/legalline.h"

#include <memory>

#include "moves/movelist.h"
#include "moves/rules.h"

namespace {

bool sameMove(const Move& a, const Move& b) {
  return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// The legal move of the board that `wanted` names, or null; the caller owns it.
Move* legalMatch(BitBoard* board, const Move& wanted) {
  MoveList* legal = getLegalMoves(board);
  Move* found = nullptr;
  for (MoveNode* n = legal->head; n && !found; n = n->next)
    if (sameMove(*n->move, wanted)) found = new Move(*n->move);
  delete legal;
  return found;
}

}  // namespace

std::vector<Move> legalPrefix(const BitBoard& root, const std::vector<Move>& line) {
  std::vector<Move> played;
  // On the heap: a board carries large tables.
  std::unique_ptr<BitBoard> board(new BitBoard(root));
  for (const Move& entry : line) {
    if (entry.from == 0 || entry.to == 0) continue;
    std::unique_ptr<Move> move(legalMatch(board.get(), entry));
    if (!move) break;
    played.push_back(*move);
    board->MakeMove(move.get());
    if (countLegalMoves(board.get()) == 0) break;
  }
  return played;
}
