// The engine driver: the game board, the thinking loop on the main thread and
// the command dispatcher on the input thread.
#ifndef QUORVATH_INTERFAC_H
#define QUORVATH_INTERFAC_H

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "board/bitboard.h"
#include "interface/wordreader.h"
#include "book/openingbook.h"

extern const char* const QUORVATH_VERSION;  // "1.31"

class InterfaceX {
 public:
  std::atomic<bool> wasThinking{false};
  std::atomic<bool> running{true};
  BitBoard* board;
  // The force mode in effect when "analyze" was read, which "exit" brings
  // back: GUIs that analyse in force mode rely on staying in it. The input
  // thread's alone.
  bool forceAfterAnalysis = false;

  // Guards the game board whenever the input thread reads it while the
  // thinking loop may change it ("bd", "legal", "escapes" copy it under it).
  std::mutex boardLock;
  // Where commands are read from; standard input unless a test says otherwise.
  WordReader* reader;
  // Read at start-up and at "new"; only the thinking loop draws moves from it.
  OpeningBook book;

 private:
  // Wakes the thinking loop when a search is asked for.
  std::mutex wakeLock_;
  std::condition_variable wake_;
  void wakeThinkingLoop();
 public:

  InterfaceX();
  ~InterfaceX();
  InterfaceX(const InterfaceX&) = delete;
  InterfaceX& operator=(const InterfaceX&) = delete;

  void Go();
  // The hand-over between a command and the thinking loop (see Search).
  void StopThinking();
  void StartThinking();
  // Ends the run, for both front ends: the thinking loop and the input
  // thread stop. Any search must have been stopped first.
  void quitProgram();
  // Until a search is asked for or the program quits (false then); at most
  // the given milliseconds.
  void waitForWork(int millis);
  void Easy();
  void ThinkingLoop();

  void GetMove(char* text);
  void EditMode();
  void PrintLegal();
  void PrintHelp();
  void Test(char* fileName);

  // Runs the command loop until "quit" or the end of input.
  void inputLoop();
  // Executes one command word (reading its arguments); false after "quit".
  bool dispatch(char* word);
  // A copy of the game board taken under boardLock.
  void snapshotBoard(BitBoard* copy);
  // Plays from the named book from now on (see OpeningBook::choose: a file,
  // kNoBook, or "" for the usual places); safe while the engine thinks.
  void chooseBook(const std::string& name);
};

// Thread procedure of the input thread; the argument is the InterfaceX.
void* InputThread(void* arg);

// For memory that runs out after start-up, on either thread: a search or
// command cut off half way leaves no game to go on with, and the other thread
// cannot be stopped where it stands, so the process ends (status 0) after one
// line on standard error and whatever output is waiting.
[[noreturn]] void endForLackOfMemory();

extern InterfaceX* theInterface;

#endif
