// The main thread's loop: search when asked, play and announce the engine's
// move, detect the end of the game, then go idle, ponder or analyse again.
#include <cstdio>

#include "board/output.h"
#include "interface/interfac.h"
#include "interface/uci.h"
#include "moves/rules.h"
#include "search/search.h"

namespace {


// Waits until a search is requested; false when the program is quitting.
bool waitForRequest() {
  while (!theSearch->thinking) {
    if (theSearch->quit) return false;
    pause10ms();
  }
  return !theSearch->quit;
}

// Did the search stop by its own limits rather than by a stop request?
bool endedOnItsOwnTerms(const Move& best) {
  const Search* s = theSearch;
  if (best.value < -kMateBound || best.value > kMateBound) return true;
  // A search that ran all its iterations counts too, so the engine moves in
  // every position that has a legal move, whatever the think mode.
  if (s->searchFinished) return true;
  const ThinkMode mode = s->thinkMode;
  if (mode == ON_CLOCK || mode == FIXED_TIME) return s->clock.timeUp;
  if (mode == FIXED_DEPTH) return s->depth >= s->maxDepth;
  return false;
}

// Clearing `thinking` hands the game to the input thread, which may change
// the board and the flags at once: it is always the last write here.
void decideHowToGoOn(const BitBoard* board, bool gameOver) {
  Search* s = theSearch;
  if (gameOver || s->stopRequest || s->testRunning) {
    s->thinking = false;
  } else if (s->analyzing) {
    s->pondering = false;
  } else if (s->thinkMode == ON_CLOCK && s->ponderEnabled) {
    if (board->sideToMove == s->computerSide) {
      s->pondering = false;
      s->thinking = false;
    } else {
      s->pondering = true;
    }
  } else {
    s->pondering = false;
    s->thinking = false;
  }
}

// The book answers only the engine's own move under the clock or a fixed
// time; fixed depth, analysis, pondering and test runs always search, so
// their results do not depend on a book.
bool bookMayAnswer(const BitBoard* board) {
  const Search* s = theSearch;
  const ThinkMode mode = s->thinkMode;
  return (mode == ON_CLOCK || mode == FIXED_TIME) && !s->analyzing && !s->pondering && !s->testRunning && !s->force &&
         board->sideToMove == s->computerSide;
}

}  // namespace

void InterfaceX::ThinkingLoop() {
  Search* s = theSearch;
  while (running) {
    if (!waitForRequest()) {
      // "quit" clears running right before it raises quit; never spin here.
      if (running) pause10ms();
      continue;
    }
    if (uciMode) {
      uciSearch(*this);
      continue;
    }
    MoveList* legal;
    {
      // getLegalMoves makes and unmakes moves on the board it is given.
      std::lock_guard<std::mutex> guard(boardLock);
      legal = getLegalMoves(board);
    }
    if (legal->Empty()) {
      s->reportGameEnd(legal, board);
      delete legal;
      s->thinking = false;
      continue;
    }
    delete legal;

    Move best;
    bool fromBook = false;
    if (bookMayAnswer(board)) {
      // pick makes and unmakes moves on the board it is given.
      std::lock_guard<std::mutex> guard(boardLock);
      if (Move* bookMove = book.pick(board)) {
        best = *bookMove;
        delete bookMove;
        fromBook = true;
      }
    }
    if (!fromBook) s->Go(&best, board);
    if ((fromBook || endedOnItsOwnTerms(best)) && best.from != 0 && board->sideToMove == s->computerSide &&
        !s->analyzing) {
      char* text = best.toCoordinates();
      out::printf("move %s\n", text);
      delete[] text;
      {
        std::lock_guard<std::mutex> guard(boardLock);
        s->makeMove(new Move(best), board);
      }
      s->depth = 0;
    }

    {
      std::lock_guard<std::mutex> guard(boardLock);
      legal = getLegalMoves(board);
    }
    const bool gameOver = s->reportGameEnd(legal, board);
    delete legal;
    decideHowToGoOn(board, gameOver);
  }
}
