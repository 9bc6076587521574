// The steps every search node shares after a searched move: the checks and
// taking over the child's line.
#include "search/search.h"

#include <cassert>
#include <cstring>

namespace {
// Move::Clear on a move whose copy is at hand: its first eight bytes, all
// cleared but the piece, as one store of the copy's.
void clearHead(Move& m, const Move& copy) {
  uint64_t head;
  std::memcpy(&head, static_cast<const void*>(&copy), sizeof head);
  head &= uint64_t(0xff) << (8 * offsetof(Move, piece));
  std::memcpy(static_cast<void*>(&m), &head, sizeof head);
#ifdef QUORVATH_CHECK_BOARD
  Move plain = copy;
  plain.Clear();
  assert(std::memcmp(static_cast<const void*>(&plain), static_cast<const void*>(&m), sizeof m) == 0);
#endif
}
}  // namespace

bool Search::clockRunOut() {
  const int64_t limit = nodeLimit;
  if (!clock.runOut() && !(limit > 0 && nodes >= limit)) return false;
  abortSearch = true;
  return true;
}

// The node at the current ply takes its child's line and empties the child's
// column.
void Search::updatePV(Move* move) {
  const int p = ply;
  pv[p][p] = *move;
  for (int i = p + 1; i <= depth; ++i) {
    Move& child = pv[i][p + 1];
    pv[i][p] = child;
    clearHead(child, pv[i][p]);
  }
}
