// The steps every search node shares after a searched move: the checks and
// taking over the child's line.
#include "search/search.h"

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
    pv[i][p] = pv[i][p + 1];
    pv[i][p + 1].Clear();
  }
}
