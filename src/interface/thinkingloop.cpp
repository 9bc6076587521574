// The main thread's loop: search when asked, play and announce the engine's
// move, detect the end of the game, then go idle, ponder or analyse again.
#include <cstdio>

#include "board/output.h"
#include "interface/interfac.h"
#include "interface/xboardsearch.h"
#include "moves/rules.h"
#include "search/search.h"

namespace {


// Waits until a search is requested; false when the program is quitting.
bool waitForRequest(InterfaceX& ui) {
  while (!theSearch->thinking) {
    if (theSearch->quit) return false;
    ui.waitForWork(10);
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

}  // namespace

void InterfaceX::ThinkingLoop() {
  Search* s = theSearch;
  ThinkingLines lines;
  while (running) {
    if (!waitForRequest(*this)) {
      // "quit" clears running right before it raises quit; never spin here.
      if (running) pause10ms();
      continue;
    }
    MoveList* legal;
    {
      // getLegalMoves makes and unmakes moves on the board it is given.
      std::lock_guard<std::mutex> guard(boardLock);
      legal = getLegalMoves(board);
    }
    if (legal->Empty()) {
      announceGameEnd(s->gameEnd(legal, board));
      delete legal;
      s->thinking = false;
      continue;
    }
    delete legal;

    const SearchLimits limits = xboardRequest(*s, *board);
    Move best;
    bool fromBook = false;
    if (limits.bookAllowed) {
      // pick makes and unmakes moves on the board it is given.
      std::lock_guard<std::mutex> guard(boardLock);
      if (Move* bookMove = bookAnswer(book, board, limits)) {
        best = *bookMove;
        delete bookMove;
        fromBook = true;
      }
    }
    if (!fromBook) s->Go(&best, board, limits, &lines);
    if ((fromBook || endedOnItsOwnTerms(best)) && best.from != 0 && board->sideToMove == s->computerSide &&
        !s->analyzing) {
      out::write("move " + best.toCoordinates() + "\n");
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
    const bool gameOver = announceGameEnd(s->gameEnd(legal, board));
    delete legal;
    decideHowToGoOn(board, gameOver);
  }
}
