// Walking a line of play on a copy of its board.
#include "search/legalline.h"

#include <algorithm>
#include <memory>

#include "board/hash.h"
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

// The legal move of the board from one square to another, a promotion as
// a queen, or null; the caller owns it.
Move* legalPair(BitBoard* board, int8_t from, int8_t to) {
  MoveList* legal = getLegalMoves(board);
  Move* found = nullptr;
  for (MoveNode* n = legal->head; n; n = n->next) {
    const Move& m = *n->move;
    if (m.from != from || m.to != to) continue;
    if (!found || m.promotion == WQUEEN || m.promotion == BQUEEN) {
      delete found;
      found = new Move(m);
    }
  }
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

std::vector<Move> lineByTable(const BitBoard& root, const std::vector<Move>& line, size_t longest) {
  std::vector<Move> played = legalPrefix(root, line);
  if (played.size() > longest) played.resize(longest);
  std::unique_ptr<BitBoard> board(new BitBoard(root));
  std::vector<uint32_t> seen{board->hashKey};
  for (Move m : played) {
    board->MakeMove(&m);
    seen.push_back(board->hashKey);
  }
  int8_t from = 0, to = 0;
  while (played.size() < longest && theHash && theHash->storedMove(*board, from, to)) {
    std::unique_ptr<Move> move(legalPair(board.get(), from, to));
    if (!move) break;
    board->MakeMove(move.get());
    if (std::find(seen.begin(), seen.end(), board->hashKey) != seen.end()) break;
    seen.push_back(board->hashKey);
    played.push_back(*move);
  }
  return played;
}
