// The Search object: construction, the game record and the repetition stack.
#include "search/search.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "search/helpers.h"

Search* theSearch = nullptr;

namespace {
// Room for a long game plus a search line before the stack has to grow.
const size_t kInitialRepeatSlots = 1000;

void blankMove(Move& m) {
  m = Move(0, 0, 0, 0, 0);
  m.savedBlackShortCastle = m.savedBlackLongCastle = 0;
  m.savedWhiteShortCastle = m.savedWhiteLongCastle = 0;
  m.savedHashKey = m.savedPawnHashKey = 0;
  m.savedEnPassantSquare = 0;
  m.savedFiftyCounter = 0;
}
}  // namespace

Searcher::Searcher(bool helper) : repeatStack(kInitialRepeatSlots, 0), repeatRoom(kInitialRepeatSlots), helper_(helper) {
  board = new BitBoard();
  plyMoves = new ScoredMoves[kMaxPly];
  board->initBoard();
  board->HashCode();
  for (auto& row : pv)
    for (Move& m : row) blankMove(m);
  clearHistory();
}

Searcher::~Searcher() {
  delete board;
  delete[] plyMoves;
}

Search::Search() : Searcher(false) { gameMoves = new MoveList(); }

Search::~Search() {
  delete helpers_;
  delete gameMoves;
}

void Searcher::clearHistory() {
  int32_t* counters = &ordering.history[0][0];
  std::fill(counters, counters + sizeof ordering.history / sizeof counters[0], 0);
}

void Search::restartRecord() {
  repeatCount = 0;
  delete gameMoves;
  gameMoves = new MoveList();
}

void Search::newGame(BitBoard* gameBoard) {
  repeatCount = 0;
  gameBoard->initBoard();
  gameBoard->HashCode();
  // The evaluation's opening test counts plies of this game, not of earlier ones.
  gameBoard->plyCount = 0;
  if (theHash && theHash->ready()) theHash->clear();
  resetStopScores();
  restartRecord();
  timeLeft = levelCentis.load();
  clockSent = false;
  computerSide = BLACK;
  force = false;
  quit = false;
  stopRequest = false;
  analyzing = false;
  clock.timeUp = false;
  pondering = false;
  testRunning = false;
  clearHistory();
}

void Search::makeMove(Move* move, BitBoard* gameBoard) {
  gameBoard->MakeMove(move);
  pushRepeat(gameBoard->hashKey);
  gameMoves->Push(move);
}

bool Search::takeback(BitBoard* gameBoard) {
  if (gameMoves->Empty()) return false;
  Move* move = gameMoves->Pop();
  gameBoard->UnmakeMove(move);
  popRepeat();
  delete move;
  resetStopScores();
  return true;
}

void Searcher::pushRepeat(uint32_t key) {
  // Against the size kept beside the stack: a vector's size is a subtraction
  // and a shift on every searched move.
  if (repeatCount >= repeatRoom) {
    repeatStack.resize(repeatStack.size() * 2 + 1);
    repeatRoom = static_cast<int32_t>(repeatStack.size());
  }
#ifdef QUORVATH_CHECK_BOARD
  assert(static_cast<size_t>(repeatRoom) == repeatStack.size());
#endif
  repeatStack[repeatCount++] = key;
}

void Searcher::popRepeat() {
  if (repeatCount > 0) --repeatCount;
}

// How often the current position occurred before, looking back over the
// reversible stretch and one key beyond it; the scan ends once `enough`
// are found. The lowest slot is found first, so that the loop has one bound.
int Searcher::countRepetitions(int fifty, int enough) {
  const int n = repeatCount;
  if (n == 0) return 0;
  const uint32_t top = repeatStack[n - 1];
  const int lowest = std::max(n - 2 - fifty, 0);
  int count = 0;
  for (int i = n - 2; i >= lowest; --i)
    if (repeatStack[i] == top && ++count == enough) break;
  return count;
}

void Search::playSideToMove(BitBoard* gameBoard) {
  computerSide = gameBoard->sideToMove;
  force = false;
  resetStopScores();
}
