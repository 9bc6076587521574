// The main search: fail-hard alpha-beta with a zero-window scheme, the
// transposition table, a null move and internal iterative deepening.
#include <algorithm>

#include "search/legality.h"
#include "search/movepick.h"
#include "search/nodesteps.h"
#include "search/search.h"

namespace {

// Bounds are stored no further out than this, so a stored bound can only be
// weaker than the true one.
const int16_t kBoundClamp = 2000;

// How many plies shallower the null move is searched, and the reduced-depth
// search that finds a best move where the table has none.
const int kNullMoveReduction = 2;
const int kReducedDepthPlies = 3;
// No null move in the first plies of the tree, nor for a side with this
// many men or fewer, where passing may be the only good move (zugzwang).
const int kNullMoveFirstPly = 2;
const int kNullMoveFewestMen = 5;

int16_t neg(int16_t v) { return static_cast<int16_t>(-v); }

bool drawByRule(Searcher& s) {
  return s.countRepetitions(s.board->fiftyCounter, 2) >= 2 || s.board->fiftyCounter >= 100;
}

int menOfSideToMove(const BitBoard* b) { return b->sideToMove == WHITE ? b->whitePieceCount : b->blackPieceCount; }

// Passes the move and searches kNullMoveReduction plies shallower. True when
// that already fails high; value is then what the node returns.
bool nullMoveCuts(Searcher& s, int16_t alpha, int16_t beta, uint8_t color, int16_t& value) {
  BitBoard* b = s.board;
  const int8_t savedEnPassant = b->enPassantSquare;
  b->enPassantSquare = 0;
  s.ply += kNullMoveReduction;
  // Flipped in place: through otherColor GCC lays out all of alfabeta
  // differently.
  b->sideToMove ^= 1;
  s.nullMoveActive = true;
  int16_t v;
  if (s.ply < s.depth)
    v = neg(s.alfabeta(neg(beta), neg(alpha), otherColor(color), true));
  else
    v = neg(s.quiesence(neg(beta), neg(alpha)));
  s.nullMoveActive = false;
  b->enPassantSquare = savedEnPassant;
  b->sideToMove ^= 1;
  s.ply -= kNullMoveReduction;
  const int8_t left = static_cast<int8_t>(s.depth - s.ply);
  if (v >= beta) {
    // A null search that went straight into quiescence proves too little to store.
    if (s.depth > s.ply + kNullMoveReduction) theHash->Insert(b, left, std::min(v, kBoundClamp), color, 0, 0, LOWER);
    value = beta;
    return true;
  }
  theHash->Insert(b, left, beta, color, 0, 0, NULL_FAILED);
  return false;
}

// A search kReducedDepthPlies shallower of the same position, only for its best move.
void internalDeepening(Searcher& s, int16_t alpha, int16_t beta, uint8_t color) {
  s.ordering.iidMoveFrom = s.ordering.iidMoveTo = 0;
  if (s.ordering.hashMoveFrom != 0 || s.depth - s.ply <= kReducedDepthPlies) return;
  s.ply += kReducedDepthPlies;
  s.alfabeta(alpha, beta, color, false);
  s.ply -= kReducedDepthPlies;
  const Move& best = s.pv[s.ply + kReducedDepthPlies][s.ply + kReducedDepthPlies];
  s.ordering.iidMoveFrom = best.from;
  s.ordering.iidMoveTo = best.to;
}

// Killer shift and the transposition store at the end of a node that had a
// legal move. Mate scores are stored relative to the node, with the full
// iteration depth so that they pass the depth test at every ply.
void finishNode(Searcher& s, int16_t alpha, int16_t beta, int16_t callAlpha, uint8_t color) {
  const int p = s.ply;
  const Move& best = s.pv[p][p];
  OrderingTables& t = s.ordering;
  t.killer3From[p] = t.killer2From[p];
  t.killer3To[p] = t.killer2To[p];
  t.killer2From[p] = t.killer1From[p];
  t.killer2To[p] = t.killer1To[p];
  t.killer1From[p] = best.from;
  t.killer1To[p] = best.to;
  const int8_t left = static_cast<int8_t>(s.depth - p);
  if (alpha >= beta) {
    theHash->Insert(s.board, left, std::min(beta, kBoundClamp), color, best.from, best.to, LOWER);
  } else if (alpha > callAlpha) {
    const int8_t storedDepth = isMateScore(alpha) ? s.depth : left;
    theHash->Insert(s.board, storedDepth, mateToTable(alpha, p), color, best.from, best.to, EXACT);
  } else {
    theHash->Insert(s.board, left, std::max(callAlpha, neg(kBoundClamp)), color, best.from, best.to, UPPER);
  }
}

}  // namespace

int16_t Searcher::alfabeta(int16_t alpha, int16_t beta, uint8_t searchColor, bool nullFlag) {
  const int16_t callAlpha = alpha;
  const int16_t callBeta = beta;
  // The root is searched even when it is already drawn, so that a move comes
  // back; the game-end report announces the draw.
  if (!nullMoveActive && ply > 0 && drawByRule(*this)) return 0;

  ordering.hashMoveFrom = ordering.hashMoveTo = 0;
  const ProbeResult probe = theHash->Probe(board, searchColor, ply, depth - ply, alpha, beta);
  if (probe.cutoff) return probe.value;
  ordering.hashMoveFrom = probe.moveFrom;
  ordering.hashMoveTo = probe.moveTo;
  if (probe.moveFrom > 0 && ply + 1 < depth) prefetchEntryAfter(board, probe.moveFrom, probe.moveTo);

  const uint8_t mover = board->sideToMove;
  const KingWatch watch(board, mover);
  const bool inCheck = watch.inCheck();
  if (ply >= kNullMoveFirstPly && !nullFlag && !inCheck && menOfSideToMove(board) > kNullMoveFewestMen) {
    int16_t value;
    if (nullMoveCuts(*this, alpha, beta, searchColor, value)) return value;
  }
  internalDeepening(*this, alpha, beta, searchColor);

  PhasedPicker picker(board, &ordering, ply, plyMoves[ply]);
  bool searchedLegal = false;
  int16_t nullBound = callBeta;
  // At the horizon the children are quiescence nodes: those that fail high
  // on material are only counted, and the quiet moves without being
  // generated when all of theirs would.
  const bool horizon = ply + 1 >= depth;
  // A filtered root plays its quiet moves one by one: the shortcut counts all.
  const bool filtered = rootFiltered && ply == 0;
  for (;;) {
    if (horizon && !filtered && picker.quietPhaseNext() && quietChildrenFailHigh(board, alpha, beta)) {
      if (countFailHighs(countQuietFailHighs(board, alpha, beta), searchedLegal)) return 0;
      break;
    }
    Move* move = picker.next();
    if (!move) break;
    if (filtered && !rootFilter.allows(*move)) continue;
    const bool tested = watch.needsTest(move);
    if (horizon && failsHighUnplayed(board, tested, move, alpha, beta)) {
      if (countFailHighs(1, searchedLegal)) return 0;
      continue;
    }
    board->MakeMove(move);
    prefetchEntries(board, !horizon);
    // Quiescence never asks for repetitions: the stack is kept only for
    // children that search.
    if (!horizon) pushRepeat(board->hashKey);
    if (watch.leftKingAttacked(board, mover, move, tested)) {
      board->UnmakeMove(move);
      if (!horizon) popSearchRepeat();
      continue;
    }
    searchedLegal = true;
    ++ply;
    int16_t v;
    if (ply < depth) {
      v = neg(alfabeta(neg(nullBound), neg(alpha), otherColor(searchColor), false));
      if (v >= nullBound && nullBound < beta) v = neg(alfabeta(neg(beta), neg(alpha), otherColor(searchColor), false));
    } else {
      v = neg(quiesence(neg(beta), neg(alpha)));
    }
    countNode(nodes);
    --ply;
    board->UnmakeMove(move);
    if (!horizon) popSearchRepeat();
    if (boundaryAbort()) return 0;
    if (v > alpha) {
      if (!nullMoveActive) ++ordering.history[move->from][move->to];
      updatePV(move);
      nullBound = static_cast<int16_t>(v + 1);
      if (v >= beta) {
        alpha = beta;
        break;
      }
      alpha = v;
    }
  }

  if (!searchedLegal) return inCheck ? static_cast<int16_t>(ply - kMateScore) : 0;
  if (!nullMoveActive) finishNode(*this, alpha, beta, callAlpha, searchColor);
  return alpha;
}
