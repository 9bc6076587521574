// Iterative deepening with aspiration windows; the clock is clock.h's, the
// limits are the request's, and what it finds goes to the listener.
#include <algorithm>

#include "moves/rules.h"
#include "search/helpers.h"
#include "search/legalline.h"
#include "search/search.h"

namespace {

// The aspiration window's half width around the last score: wider as men
// come off, where scores swing further from one iteration to the next.
const int kManyMen = 14, kSomeMen = 5;
const int16_t kWidthManyMen = 30, kWidthSomeMen = 50, kWidthFewMen = 100;
// Depth 1's window around the material.
const int16_t kFirstWindow = 100;

}  // namespace

int16_t aspirationWidth(const BitBoard* b) {
  if (b->numPieces >= kManyMen) return kWidthManyMen;
  if (b->numPieces >= kSomeMen) return kWidthSomeMen;
  return kWidthFewMen;
}

std::vector<Move> Searcher::legalPrincipalLine() const {
  std::vector<Move> line;
  for (int i = 0; i < depth; ++i) line.push_back(pv[i][0]);
  return legalPrefix(*board, line);
}

// One iteration at the root. Depth 1 is searched once in a window around
// the material: its score may be a bound, and after a fail low the root has
// no best move yet.
int16_t Searcher::searchRoot(uint8_t color, int16_t windowAlpha, int16_t windowBeta, ScoreBound& bound) {
  Searcher& s = *this;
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

namespace {

// The first legal root move the filter allows, for a search whose
// iterations left no best move (a first iteration that failed low and
// nothing after it).
void firstLegalMove(const Search& s, BitBoard* root, Move* result) {
  MoveList* legal = getLegalMoves(root);
  for (MoveNode* n = legal->head; n; n = n->next) {
    if (s.rootFiltered && !s.rootFilter.allows(*n->move)) continue;
    *result = *n->move;
    break;
  }
  delete legal;
}

// The legal root moves the filter allows.
int rootChoices(const Search& s) {
  MoveList* legal = getLegalMoves(s.board);
  int n = 0;
  for (MoveNode* m = legal->head; m; m = m->next) n += !s.rootFiltered || s.rootFilter.allows(*m->move);
  delete legal;
  return n;
}

RootMove rootMoveOf(const Move& m) { return RootMove{m.from, m.to, m.promotion}; }

// MultiPV: after the iteration's own search, the root is searched again
// (full window) for each further line, without the first moves of the lines
// before; the lines are then put best first and the search's line becomes
// the first one's. The root's table entry and line are those of the
// iteration's own search again for the next iteration. Returns the first
// line's score.
int16_t searchLines(Search& s, int16_t score, ScoreBound bound, int count, SearchListener* listener) {
  std::vector<RootLine> lines;
  std::vector<Move> first = s.legalPrincipalLine();
  if (!first.empty()) lines.push_back({score, bound, first});
  HashSlot& rootSlot = theHash->table[s.board->hashKey & static_cast<uint32_t>(theHash->mask)];
  const HashEntry rootEntry = rootSlot.load();
  s.rootFiltered = true;
  while (static_cast<int>(lines.size()) < count) {
    s.rootFilter.excluded.clear();
    for (const RootLine& l : lines) s.rootFilter.excluded.push_back(rootMoveOf(l.moves.front()));
    const int16_t v = s.alfabeta(-kInfinity, kInfinity, s.computerSide, false);
    if (s.abortSearch) break;
    std::vector<Move> moves = s.legalPrincipalLine();
    if (moves.empty()) break;
    lines.push_back({v, ScoreBound::kExact, moves});
  }
  s.rootFilter.excluded.clear();
  s.rootFiltered = !s.rootFilter.only.empty();
  rootSlot.store(rootEntry);
  if (lines.empty()) return score;
  std::stable_sort(lines.begin(), lines.end(), [](const RootLine& a, const RootLine& b) { return a.score > b.score; });
  const std::vector<Move>& best = lines.front().moves;
  for (int i = 0; i <= s.depth; ++i) {
    if (i < static_cast<int>(best.size()))
      s.pv[i][0] = best[i];
    else
      s.pv[i][0].Clear();
  }
  s.elapsed = s.clock.elapsed();
  if (listener) listener->lines(s, lines);
  return lines.front().score;
}

// A pondering, analysing or infinite search has nothing left to deepen: hold
// the result until it is stopped instead of being started all over again.
void waitForStop(Search& s, bool infinite) {
  while (!s.stopRequest && !s.quit && (s.pondering || s.analyzing || infinite)) pause10ms();
  s.abortSearch = true;
}

}  // namespace

bool Searcher::RootFilter::allows(const Move& m) const {
  const auto named = [&m](const RootMove& r) { return r.from == m.from && r.to == m.to && r.promotion == m.promotion; };
  return (only.empty() || std::any_of(only.begin(), only.end(), named)) &&
         std::none_of(excluded.begin(), excluded.end(), named);
}

void Search::startSearch(BitBoard* gameBoard, const SearchLimits& limits) {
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
  rootFilter.only = limits.rootMoves;
  rootFilter.excluded.clear();
  rootFiltered = !rootFilter.only.empty();
  ply = 0;
  clock.timeUp = false;
  abortSearch = false;
  stopGraceOver = !limits.answerAlways;
  searchFinished = false;
  nodes = 0;
}

// A first iteration cut off by a limit leaves the best root move found so
// far (or the first legal one), so that a move comes in time; one stopped
// leaves none, unless the front end always answers. Never an empty move once
// an iteration has completed: the move would be played when the clock or
// the depth limit ends the search.
void Search::settleResult(Move* result, bool completedOne, const SearchLimits& limits) {
  const bool limitEnded = clock.timeUp || (nodeLimit > 0 && nodes >= nodeLimit);
  if (!completedOne && (limitEnded || limits.answerAlways)) *result = pv[0][0];
  if (result->from == 0 && (completedOne || limitEnded || limits.answerAlways)) firstLegalMove(*this, board, result);
  rootFiltered = false;
}

void Search::Go(Move* result, BitBoard* gameBoard, const SearchLimits& limits, SearchListener* listener) {
  result->Clear();
  startSearch(gameBoard, limits);
  const int lineCount = limits.lines > 1 ? std::min(limits.lines, rootChoices(*this)) : 1;
  const int lastDepth = std::clamp(limits.depth, 1, kDeepestIteration);
  int16_t score = 0, bestScore = 0;
  int16_t windowAlpha = 0, windowBeta = 0;
  bool completedOne = false;
  // Helpers search the same root beside this thread, through the table.
  helpersRunning_ = std::clamp(threads.load(), 1, kMaxThreads) - 1;
  if (helpersRunning_ > 0) {
    if (!helpers_) helpers_ = new HelperPool();
    helpers_->start(helpersRunning_, *this, computerSide);
  }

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
    score = searchRoot(computerSide, windowAlpha, windowBeta, bound);
    windowAlpha = static_cast<int16_t>(score - w);
    windowBeta = static_cast<int16_t>(score + w);
    elapsed = clock.elapsed();
    if (!abortSearch) {
      if (limits.lines > 1)
        score = searchLines(*this, score, bound, lineCount, listener);
      else if (listener)
        listener->iteration(*this, score, bound);
      completedDepth = depth;
      bestScore = score;
      *result = pv[0][0];
      completedOne = true;
    }
  }
  if (helpersRunning_ > 0) helpers_->stop();
  settleResult(result, completedOne, limits);

  if (!ponderEnabled) {
    if (score > stopScoreHigh)
      stopScoreHigh = score;
    else if (score < stopScoreLow)
      stopScoreLow = score;
  }
  if (listener) listener->finished(*this, score, bestScore);
  result->value = score;
}

int64_t Search::totalNodes() const { return helpersRunning_ > 0 ? nodes + helpers_->nodes() : nodes; }
