// The Search object: construction, the game record and the repetition stack.
#include "search.h"

#include <cstring>

#include "sanitizers.h"

Search* theSearch = nullptr;

namespace {
// Room for a long game plus a search line before the stack has to grow.
const size_t kInitialRepeatSlots = 1000;

#if defined(QUORVATH_THREAD_SANITIZER)
// ThreadSanitizer cannot see libgomp's barriers and would report the cleared
// counters as races: clear them on the calling thread, as a runtime that
// declines to fork does.
const bool kForkClear = false;
#else
const bool kForkClear = true;
#endif

void blankMove(Move& m) {
  m = Move(0, 0, 0, 0, 0);
  m.savedBlackShortCastle = m.savedBlackLongCastle = 0;
  m.savedWhiteShortCastle = m.savedWhiteLongCastle = 0;
  m.savedHashKey = m.savedPawnHashKey = 0;
  m.savedEnPassantSquare = 0;
  m.savedFiftyCounter = 0;
}
}  // namespace

Search::Search() : repeatStack(kInitialRepeatSlots, 0) {
  board = new BitBoard();
  board->initBoard();
  board->HashCode();
  for (auto& row : pv)
    for (Move& m : row) blankMove(m);
  gameMoves = new MoveList();
  std::memset(killer1From, 0, sizeof killer1From);
  std::memset(killer1To, 0, sizeof killer1To);
  std::memset(killer2From, 0, sizeof killer2From);
  std::memset(killer2To, 0, sizeof killer2To);
  std::memset(killer3From, 0, sizeof killer3From);
  std::memset(killer3To, 0, sizeof killer3To);
  clearHistory();
}

Search::~Search() {
  delete board;
  delete gameMoves;
}

void Search::clearHistory() {
  int32_t* counters = &history[0][0];
  const int n = 120 * 120;
#pragma omp parallel for schedule(static) if (kForkClear)
  for (int i = 0; i < n; ++i) counters[i] = 0;
}

void Search::newGame(BitBoard* gameBoard) {
  repeatCount = 0;
  gameBoard->initBoard();
  gameBoard->HashCode();
  // The evaluation's opening test counts plies of this game, not of earlier ones.
  gameBoard->plyCount = 0;
  if (theHash && theHash->ready()) theHash->clear();
  stopScoreHigh = 20000;
  stopScoreLow = -20000;
  delete gameMoves;
  gameMoves = new MoveList();
  timeLeft = moveTime.load();
  computerSide = 0;
  force = false;
  quit = false;
  stopRequest = false;
  analyzing = false;
  timeUp = false;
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
  stopScoreHigh = 20000;
  stopScoreLow = -20000;
  return true;
}

void Search::pushRepeat(uint32_t key) {
  if (static_cast<size_t>(repeatCount) >= repeatStack.size()) repeatStack.resize(repeatStack.size() * 2 + 1);
  repeatStack[repeatCount++] = key;
}

void Search::popRepeat() {
  if (repeatCount > 0) --repeatCount;
}

// How often the current position occurred before, looking back over the
// reversible stretch and one key beyond it.
int Search::countRepetitions(int fifty) {
  const int n = repeatCount;
  if (n == 0) return 0;
  const uint32_t top = repeatStack[n - 1];
  int count = 0;
  for (int k = 1; k <= fifty + 1 && n - 1 - k >= 0; ++k)
    if (repeatStack[n - 1 - k] == top) ++count;
  return count;
}

void Search::playSideToMove(BitBoard* gameBoard) {
  computerSide = gameBoard->sideToMove;
  force = false;
  stopScoreHigh = 20000;
  stopScoreLow = -20000;
}
