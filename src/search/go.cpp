// Iterative deepening with aspiration windows and the thinking output; the
// clock and the budget are clock.h's.
#include <algorithm>
#include <string>

#include "board/output.h"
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

void iterationTexts(const Search& s, int16_t score, std::string& line, std::string& info) {
  const float seconds = s.elapsed / 1000.0f;
  info.clear();
  out::appendf(info, "(%.1f)s ", seconds);
  info += "Nodes: " + std::to_string(s.nodes) + " ";
  if (seconds > 0) out::appendf(info, "KNPS: %.0f ", s.nodes / 1000.0f / seconds);
  info += "PV: ";
  line.clear();
  out::appendf(line, "%d %d %d %lld ", s.depth, score, s.elapsed / 10, static_cast<long long>(s.nodes));
  for (const Move& m : s.legalPrincipalLine()) {
    char* text = m.toCoordinates();
    line += text;
    line += ' ';
    info += text;
    info += " ";
    delete[] text;
  }
  line += '\n';
}

namespace {

// Prints the thinking line of a completed iteration and rebuilds the text the
// ICS whisper sends.
void reportIteration(Search& s, int16_t score, std::string& info) {
  if (IterationReport report = s.iterationReport) {
    report(s, score);
    return;
  }
  std::string line;
  iterationTexts(s, score, line, info);
  out::write(line);
}

void whisper(Search& s, int16_t score, int bestScore, const std::string& info) {
  if (score > kMateBound) {
    out::printf("tellics whisper mate in %d\n", (kMateScore - score) / 2 + 1);
  } else if (score < -kMateBound) {
    out::printf("tellics whisper mate in %d\n", (kMateScore + score) / 2 + 1);
  } else {
    s.elapsed = s.clock.elapsed();
    out::printf("tellics whisper Depth: %d Value: %.2fs Time: %.1f%s\n", s.completedDepth, bestScore / 100.0f,
                s.elapsed / 1000.0f, info.c_str());
  }
}

// One iteration at the root. Depth 1 is searched once in a window around
// the material: its score may be a bound, and after a fail low the root has
// no best move yet.
int16_t searchRoot(Search& s, int16_t windowAlpha, int16_t windowBeta) {
  const uint8_t color = s.computerSide;
  if (s.depth == 1) {
    const int16_t m = s.board->sideToMove == WHITE ? s.board->material : static_cast<int16_t>(-s.board->material);
    return s.alfabeta(static_cast<int16_t>(m - kFirstWindow), static_cast<int16_t>(m + kFirstWindow), color, false);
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

// A pondering or analysing search has nothing left to deepen: hold the
// result until it is stopped instead of being started all over again.
void waitForStop(Search& s) {
  while (!s.stopRequest && !s.quit && (s.pondering || s.analyzing)) pause10ms();
  s.abortSearch = true;
}

}  // namespace

void Search::Go(Move* result, BitBoard* gameBoard) {
  result->Clear();
  depth = 0;
  clock.startAround(gameBoard->sideToMove == computerSide || analyzing, [&] {
    *board = *gameBoard;
    // The result must never be a line left over from an earlier search.
    for (int i = 0; i < kMaxPly; ++i) pv[i][0].Clear();
    if (board->sideToMove != computerSide) clearHistory();
    theHash->markStale();
  });
  clock.limit = timeBudget();

  // "sd 0" or below still searches one iteration, so there is a move to play.
  const int lastDepth =
      std::clamp(thinkMode == FIXED_DEPTH ? maxDepth.load() : kDeepestIteration, 1, kDeepestIteration);
  ply = 0;
  clock.timeUp = false;
  abortSearch = false;
  searchFinished = false;
  nodes = 0;
  int16_t score = 0, bestScore = 0;
  int16_t windowAlpha = 0, windowBeta = 0;
  bool completedOne = false;
  std::string info;

  for (;;) {
    if ((pondering || analyzing) && !abortSearch) {
      if (depth >= kDeepestIteration) {
        waitForStop(*this);
        break;
      }
    } else if (depth >= lastDepth || abortSearch || score <= stopScoreLow || score >= stopScoreHigh) {
      searchFinished = !abortSearch;
      break;
    }
    nullMoveActive = false;
    ++depth;
    const int16_t w = aspirationWidth(board);
    score = searchRoot(*this, windowAlpha, windowBeta);
    windowAlpha = static_cast<int16_t>(score - w);
    windowBeta = static_cast<int16_t>(score + w);
    elapsed = clock.elapsed();
    if (!abortSearch) {
      reportIteration(*this, score, info);
      completedDepth = depth;
      bestScore = score;
      *result = pv[0][0];
      completedOne = true;
    }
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
  if (!analyzing && !quit && icsMode && board->sideToMove == computerSide) whisper(*this, score, bestScore, info);
  result->value = score;
}
