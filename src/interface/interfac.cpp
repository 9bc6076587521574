// The driver object: the game board, the hand-shake with the thinking loop,
// and the start of the input thread.
#include "interface/interfac.h"

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#include "board/output.h"
#include "moves/movelist.h"
#include "search/search.h"

const char* const QUORVATH_VERSION = "1.31";
InterfaceX* theInterface = nullptr;

InterfaceX::InterfaceX() {
  board = new BitBoard();
  board->initBoard();
  board->HashCode();
  theSearch = new Search();
  reader = new WordReader(stdin);
  reserveMoveMemory();
  wasThinking = false;
  running = true;
}

InterfaceX::~InterfaceX() {
  delete board;
  board = nullptr;
  theSearch->quit = true;
  delete theSearch;
  theSearch = nullptr;
  delete reader;
  reader = nullptr;
}

void InterfaceX::Go() {
  std::thread input;
  try {
    input = std::thread(InputThread, this);
  } catch (const std::system_error& e) {
    // Without the input thread no command can be read: end as "quit" does.
    std::fprintf(stderr, "quorvath: cannot start the input thread (%s); ending\n", e.what());
    return;
  }
  try {
    ThinkingLoop();
  } catch (const std::bad_alloc&) {
    endForLackOfMemory();
  }
  // The input thread ends right after "quit" or the end of input, both of
  // which are what ends the thinking loop.
  input.join();
}

void endForLackOfMemory() {
  std::fprintf(stderr, "quorvath: not enough memory to go on; ending\n");
  out::flush();
  std::_Exit(0);
}

void InterfaceX::StopThinking() {
  wasThinking = theSearch->thinking.load();
  theSearch->stopRequest = true;
  // A search unwinds within some 1024 searched moves.
  while (theSearch->thinking) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void InterfaceX::quitProgram() {
  running = false;
  theSearch->quit = true;
  wakeThinkingLoop();
}

void InterfaceX::wakeThinkingLoop() {
  { std::lock_guard<std::mutex> guard(wakeLock_); }
  wake_.notify_all();
}

void InterfaceX::waitForWork(int millis) {
  std::unique_lock<std::mutex> guard(wakeLock_);
  wake_.wait_for(guard, std::chrono::milliseconds(millis), [] { return theSearch->thinking || theSearch->quit; });
}

void InterfaceX::StartThinking() {
  Search* s = theSearch;
  s->stopRequest = false;
  if (s->force) return;
  if (s->analyzing || s->computerSide == board->sideToMove) {
    s->pondering = false;
    s->thinking = true;
  } else if (s->ponderEnabled && wasThinking && s->thinkMode == ON_CLOCK) {
    // Only pondering that a command interrupted is resumed; it never starts
    // from idle. Raise pondering first so the loop never sees a search
    // without it.
    s->pondering = true;
    s->thinking = true;
  } else {
    return;
  }
  wakeThinkingLoop();
}

void InterfaceX::Easy() { theSearch->ponderEnabled = false; }

void InterfaceX::snapshotBoard(BitBoard* copy) {
  std::lock_guard<std::mutex> guard(boardLock);
  *copy = *board;
}

void InterfaceX::chooseBook(const std::string& name) {
  // The thinking loop draws book moves under the same lock.
  std::lock_guard<std::mutex> guard(boardLock);
  book.choose(name);
}
