// The steps every search node shares after a searched move: the checks and
// taking over the child's line.
#include "search/search.h"

bool Search::clockRunOut() {
  readClock(currentTime);
  const int64_t limit = nodeLimit;
  if (millisBetween(startTime, currentTime) > timeLimit || (limit > 0 && nodes >= limit)) {
    abortSearch = true;
    timeUp = true;
    return true;
  }
  return false;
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
