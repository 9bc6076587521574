// The steps every search node shares after a searched move: the checks and
// taking over the child's line.
#include "search/nodesteps.h"
#include "search/search.h"

bool Search::clockRunOut() {
  const int64_t limit = nodeLimit;
  if (!clock.runOut() && !(limit > 0 && nodes >= limit)) return false;
  abortSearch = true;
  return true;
}

namespace {
// How long a stop waits for the first iteration: long enough for any usual
// position, short enough that a pathological one still answers at once.
constexpr int32_t kStopGraceMillis = 100;
}  // namespace

bool Searcher::deferStop() { return !helper_ && static_cast<Search*>(this)->mainDeferStop(); }

bool Searcher::limitReached() {
  if (!helper_) return static_cast<Search*>(this)->mainLimitReached();
  told.store(nodes, std::memory_order_relaxed);
  return false;
}

bool Search::mainDeferStop() {
  if (stopGraceOver) return false;
  if ((static_cast<uint64_t>(nodes) & 1023u) == 0 && clock.elapsed() > kStopGraceMillis) stopGraceOver = true;
  return !stopGraceOver;
}

// The node at the current ply takes its child's line and empties the child's
// column.
void Searcher::updatePV(Move* move) {
  const int p = ply;
  pv[p][p] = *move;
  for (int i = p + 1; i <= depth; ++i) {
    pv[i][p] = pv[i][p + 1];
    pv[i][p + 1].Clear();
  }
}

// Moves of a horizon node whose children fail high on material, counted as
// searching them would: each child clears the hash move, the node has a
// legal move, and every child is a node that may end the search. True when
// the search ends.
bool Searcher::countFailHighs(int moves, bool& searchedLegal) {
  for (int i = 0; i < moves; ++i) {
    ordering.hashMoveFrom = ordering.hashMoveTo = 0;
    searchedLegal = true;
    countNode(nodes);
    if (boundaryAbort()) return true;
  }
  return false;
}
