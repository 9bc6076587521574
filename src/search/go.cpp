// Iterative deepening with aspiration windows; the clock is clock.h's, the
// limits are the request's, and what it finds goes to the listener.
#include <algorithm>

#include "moves/rules.h"
#include "search/legalline.h"
#include "search/search.h"

namespace {

// pv and the killer tables have a slot for each ply.
const int kDeepestIteration = kMaxPly - 1;

// The aspiration window's half width around the last score: wider as men
// come off, where scores swing further from one iteration to the next.
const int kManyMen = 14, kSomeMen = 5;
const int16_t kWidthManyMen = 30, kWidthSomeMen = 50, kWidthFewMen = 100;
// Depth 1's window around the material.
const int16_t kFirstWindow = 100;

int16_t aspirationWidth(const BitBoard* b) {
  if (b->numPieces >= kManyMen) return kWidthManyMen;
  if (b->numPieces >= kSomeMen) return kWidthSomeMen;
  return kWidthFewMen;
}

}  // namespace

std::vector<Move> Search::legalPrincipalLine() const {
  std::vector<Move> line;
  for (int i = 0; i < depth; ++i) line.push_back(pv[i][0]);
  return legalPrefix(*board, line);
}

namespace {

// One iteration at the root. Depth 1 is searched once in a window around
// the material: its score may be a bound, and after a fail low the root has
// no best move yet.
int16_t searchRoot(Search& s, int16_t windowAlpha, int16_t windowBeta, ScoreBound& bound) {
  const uint8_t color = s.computerSide;
  bound = ScoreBound::kExact;
  if (s.depth == 1) {
    const int16_t m = s.board->sideToMove == WHITE ? s.board->material : static_cast<int16_t>(-s.board->material);
    const int16_t alpha = static_cast<int16_t>(m - kFirstWindow), beta = static_cast<int16_t>(m + kFirstWindow);
    const int16_t score = s.alfabeta(alpha, beta, color, false);
    if (score <= alpha) bound = ScoreBound::kUpper;
    if (score >= beta) bound = ScoreBound::kLower;
    return score;
  }
  int16_t score = s.alfabeta(windowAlpha, windowBeta, color, false);
  if (s.abortSearch) return score;
  bool researched = true;
  if (score <= windowAlpha)
    score = s.alfabeta(-kInfinity, windowBeta, color, false);
  else if (score >= windowBeta)
    score = s.alfabeta(windowAlpha, kInfinity, color, false);
  else
    researched = false;
  if (researched && !s.abortSearch && (score <= windowAlpha || score >= windowBeta))
    score = s.alfabeta(-kInfinity, kInfinity, color, false);
  return score;
}

// The first legal move of the root, for a search whose iterations left no
// best move (a first iteration that failed low and nothing after it).
void firstLegalMove(BitBoard* root, Move* result) {
  MoveList* legal = getLegalMoves(root);
  if (!legal->Empty()) *result = *legal->head->move;
  delete legal;
}

// A pondering, analysing or infinite search has nothing left to deepen: hold
// the result until it is stopped instead of being started all over again.
void waitForStop(Search& s, bool infinite) {
  while (!s.stopRequest && !s.quit && (s.pondering || s.analyzing || infinite)) pause10ms();
  s.abortSearch = true;
}

}  // namespace

void Search::Go(Move* result, BitBoard* gameBoard, const SearchLimits& limits, SearchListener* listener) {
  result->Clear();
  depth = 0;
  clock.startFrom(limits.startMillis);
  *board = *gameBoard;
  // The result must never be a line left over from an earlier search.
  for (int i = 0; i < kMaxPly; ++i) pv[i][0].Clear();
  if (board->sideToMove != computerSide) clearHistory();
  theHash->markStale();
  clock.limit = limits.moveMillis;
  clock.softLimit = limits.softMillis;
  nodeLimit = limits.nodes;

  const int lastDepth = std::clamp(limits.depth, 1, kDeepestIteration);
  ply = 0;
  clock.timeUp = false;
  abortSearch = false;
  stopGraceOver = !limits.answerAlways;
  searchFinished = false;
  nodes = 0;
  int16_t score = 0, bestScore = 0;
  int16_t windowAlpha = 0, windowBeta = 0;
  bool completedOne = false;

  for (;;) {
    if ((pondering || analyzing || limits.infinite) && !abortSearch) {
      if (depth >= kDeepestIteration) {
        waitForStop(*this, limits.infinite);
        break;
      }
    } else if (depth >= lastDepth || abortSearch || score <= stopScoreLow || score >= stopScoreHigh ||
               (completedOne && clock.pastSoftLimit())) {
      searchFinished = !abortSearch;
      break;
    }
    nullMoveActive = false;
    ++depth;
    const int16_t w = aspirationWidth(board);
    ScoreBound bound;
    score = searchRoot(*this, windowAlpha, windowBeta, bound);
    windowAlpha = static_cast<int16_t>(score - w);
    windowBeta = static_cast<int16_t>(score + w);
    elapsed = clock.elapsed();
    if (!abortSearch) {
      if (listener) listener->iteration(*this, score, bound);
      completedDepth = depth;
      bestScore = score;
      *result = pv[0][0];
      completedOne = true;
    }
  }
  // A first iteration cut off by a limit leaves the best root move found so
  // far (or the first legal one), so that a move comes in time; one stopped
  // leaves none, unless the front end always answers.
  const bool limitEnded = clock.timeUp || (nodeLimit > 0 && nodes >= nodeLimit);
  if (!completedOne && (limitEnded || limits.answerAlways)) {
    *result = pv[0][0];
    if (result->from == 0) firstLegalMove(board, result);
  }
  // Never an empty move once an iteration has completed: the move would be
  // played when the clock or the depth limit ends the search.
  if (completedOne && result->from == 0) firstLegalMove(board, result);

  if (!ponderEnabled) {
    if (score > stopScoreHigh)
      stopScoreHigh = score;
    else if (score < stopScoreLow)
      stopScoreLow = score;
  }
  if (listener) listener->finished(*this, score, bestScore);
  result->value = score;
}
