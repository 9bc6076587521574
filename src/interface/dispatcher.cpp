// The input thread: reads command words and runs them; a word that is no
// command is a move.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "board/inputthread.h"
#include "board/output.h"
#include "eval/evaluate.h"
#include "interface/interfac.h"
#include "interface/memstatus.h"
#include "interface/uci.h"
#include "moves/movelist.h"
#include "moves/rules.h"
#include "positions/load.h"
#include "search/search.h"

namespace {

constexpr std::size_t kCommandBuffer = 4096;
constexpr std::size_t kArgumentBuffer = 256;

// Minutes or seconds from the "level" line scaled to the stored unit,
// saturated so that absurd values cannot overflow.
int32_t scaled(int value, int32_t factor) {
  int64_t v = int64_t(value) * factor;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

// One argument word. An argument cut off by the end of input drops its command.
bool readArgument(InterfaceX& ui, char* buf) { return ui.reader->readWord(buf, kArgumentBuffer); }

void cmdBoard(InterfaceX& ui, char*) {
  std::unique_ptr<BitBoard> copy(new BitBoard());
  ui.snapshotBoard(copy.get());
  printBoard(*copy);
}

void cmdEscapes(InterfaceX& ui, char*) {
  std::unique_ptr<BitBoard> copy(new BitBoard());
  ui.snapshotBoard(copy.get());
  delete genEscapes(copy.get());
}

// The ICS line is said before the search is stopped.
bool announceNew(InterfaceX&, char*) {
  if (theSearch->icsMode) {
    out::printf("tellics set 1 Program: Quorvath version %s\n", QUORVATH_VERSION);
  }
  return true;
}

void cmdNew(InterfaceX& ui, char*) {
  theSearch->newGame(ui.board);
  theSearch->force = false;
  // A new game leaves force mode, also for the analysis it may interrupt.
  ui.forceAfterAnalysis = false;
  // A book copied in while the engine runs is used from the next game on.
  ui.book.reload();
}

// "black" and "white": that side is to move, the engine plays the other.
template <uint8_t Colour>
void cmdSideToMove(InterfaceX& ui, char*) {
  theSearch->setComputer(otherColor(Colour));
  if (ui.board->sideToMove != Colour) {
    ui.board->sideToMove = Colour;
    // The other side to move may leave an en-passant square no pawn can use.
    ui.board->dropImpossibleEnPassant();
    // The game never had this position: a takeback would bring back an
    // en-passant square of the mover's own pawn. Play goes on from here.
    theSearch->restartRecord();
  }
  theSearch->setForce(false);
}

void cmdDepth(InterfaceX&, char* arg) { theSearch->setDepth(leadingInteger(arg)); }

// "cores n": the threads of the next searches, 1 up to the most a search runs.
void cmdCores(InterfaceX&, char* arg) {
  theSearch->threads = std::clamp(leadingInteger(arg), 1, Search::kMaxThreads);
}

void cmdMoveTime(InterfaceX&, char* arg) {
  theSearch->moveMillis = scaled(leadingInteger(arg), 1000);
  theSearch->setThinkMode(FIXED_TIME);
  theSearch->clockSent = false;
}

void cmdPing(InterfaceX& ui, char*) {
  char arg[kArgumentBuffer];
  if (!readArgument(ui, arg)) return;
  out::printf("pong %s\n", arg);
}

void cmdProtover(InterfaceX& ui, char*) {
  char arg[kArgumentBuffer];
  if (!readArgument(ui, arg)) return;
  if (std::strcmp(arg, "2") == 0) {
    out::printf("feature setboard=0 myname=\"Quorvath %s\" "
                "ping=1 playother=0 san=0 usermove=0 time=1 draw=0 sigint=0 sigterm=0 reuse=1 "
                "analyze=1 colors=0 ics=1 name=0 pause=0 "
                "done=1\n",
                QUORVATH_VERSION);
  } else {
    out::printf("Unable to set protocol. Missing or illegal protocol data.\n");
  }
}

void cmdIgnoreWord(InterfaceX& ui, char*) {
  char arg[kArgumentBuffer];
  readArgument(ui, arg);
}

void cmdIgnoreLine(InterfaceX& ui, char*) {
  char line[kCommandBuffer];
  ui.reader->readRestOfLine(line, sizeof line);
}

void cmdResult(InterfaceX&, char*) {
  if (!theSearch->icsMode) return;
  static const char* const kLines[] = {"tellics resume", "tellics seek 15 0 r f",
                                       "tellics seek 5 0 r f", "tellics seek 2 0 r f"};
  for (const char* text : kLines) {
    out::printf("%s\n", text);
  }
}

void takebackOrComplain(InterfaceX& ui, char*) {
  if (!theSearch->takeback(ui.board)) out::printfNoFlush("Takeback not possible\n");
}

void cmdRemove(InterfaceX& ui, char*) {
  takebackOrComplain(ui, nullptr);
  theSearch->takeback(ui.board);
}

void cmdAnalyze(InterfaceX& ui, char*) {
  // A second "analyze" must not lose the mode the first one left.
  if (!theSearch->analyzing) ui.forceAfterAnalysis = theSearch->force;
  theSearch->analyzing = true;
  theSearch->setForce(false);
}

// The search stops first (the table's column): so the unwinding analysis is
// not taken for a search of the engine's own move and played.
void cmdExit(InterfaceX& ui, char*) {
  if (!theSearch->analyzing) return;
  theSearch->analyzing = false;
  theSearch->setForce(ui.forceAfterAnalysis);
}

void cmdLevel(InterfaceX& ui, char*) {
  char moves[kArgumentBuffer], base[kArgumentBuffer], inc[kArgumentBuffer];
  if (!readArgument(ui, moves) || !readArgument(ui, base) || !readArgument(ui, inc)) return;
  // Whole minutes only: 2:30 counts as 2.
  theSearch->levelCentis = scaled(leadingInteger(base), 6000);
  theSearch->thinkMode = ON_CLOCK;
  theSearch->timeLeft = theSearch->levelCentis.load();
  theSearch->levelMoves = leadingInteger(moves);
  theSearch->levelIncrementCentis = scaled(leadingInteger(inc), 100);
  theSearch->clockSent = false;
}

void cmdTime(InterfaceX& ui, char*) {
  char arg[kArgumentBuffer];
  if (!readArgument(ui, arg)) return;
  int n = leadingInteger(arg);
  theSearch->timeLeft = n;
  theSearch->clockSent = true;
  // Under "st" the move time stays: "time" is the clock, in centiseconds.
  if (theSearch->thinkMode != FIXED_TIME) theSearch->levelCentis = n;
}

void cmdLoad(InterfaceX& ui, char* name) { out::write(loadGame(*theSearch, name, ui.board)); }

void cmdTest(InterfaceX& ui, char* name) { ui.Test(name); }

void cmdIcs(InterfaceX& ui, char*) {
  char arg[kCommandBuffer];
  if (!ui.reader->readWord(arg, sizeof arg)) return;
  theSearch->icsMode = std::strcmp(arg, "-") != 0;
}

void cmdNothing(InterfaceX&, char*) {}

// What a command reads (or says) before the hand-over, into the argument
// buffer (readArgument for one word); false drops the command, as when the
// input ends inside it.
bool nameArgument(InterfaceX& ui, char* arg) { return ui.reader->readWord(arg, kCommandBuffer); }
bool restOfLine(InterfaceX& ui, char* arg) {
  ui.reader->readRestOfLine(arg, kCommandBuffer);
  return true;
}

// The hand-over with the thinking loop that dispatch does around a command:
// stop the search before it, start one (or again) after it.
enum class Handover { kNone, kStops, kStopsAndRestarts, kStarts };

struct Command {
  const char* word;
  Handover handover;
  // The work, given the argument that `before` read (empty without one).
  void (*run)(InterfaceX&, char*);
  bool (*before)(InterfaceX&, char*) = nullptr;
};

using H = Handover;

// In the order of comparison.
const Command kCommands[] = {
    {"help", H::kNone, [](InterfaceX& ui, char*) { ui.PrintHelp(); }},
    {"bd", H::kNone, cmdBoard},
    // Accepted and ignored: the engine plays no random moves and makes no sound.
    {"random", H::kNone, cmdNothing},
    {"beep", H::kNone, cmdNothing},
    {"new", H::kStops, cmdNew, announceNew},
    {"black", H::kStopsAndRestarts, cmdSideToMove<BLACK>},
    {"white", H::kStopsAndRestarts, cmdSideToMove<WHITE>},
    {"switch", H::kStopsAndRestarts, [](InterfaceX&, char*) { theSearch->switchComputer(); }},
    {"sd", H::kStops, cmdDepth, readArgument},
    {"st", H::kStops, cmdMoveTime, readArgument},
    {"cores", H::kStops, cmdCores, readArgument},
    {"?", H::kNone, cmdNothing},
    {"ping", H::kNone, cmdPing},
    {"protover", H::kNone, cmdProtover},
    {"go", H::kStopsAndRestarts, [](InterfaceX& ui, char*) { theSearch->playSideToMove(ui.board); }},
    {"accepted", H::kNone, cmdIgnoreWord},
    {"rejected", H::kNone, cmdIgnoreWord},
    {"legal", H::kNone, [](InterfaceX& ui, char*) { ui.PrintLegal(); }},
    {"mem", H::kNone, [](InterfaceX&, char*) { printMemoryStatus(); }},
    {"name", H::kNone, cmdIgnoreLine},
    {"rating", H::kNone, cmdIgnoreLine},
    {"hard", H::kStopsAndRestarts, [](InterfaceX&, char*) { theSearch->ponderEnabled = true; }},
    {"easy", H::kStopsAndRestarts, [](InterfaceX&, char*) { theSearch->ponderEnabled = false; }},
    {"post", H::kNone, cmdNothing},
    {"nopost", H::kNone, cmdNothing},
    {"xboard", H::kNone, cmdNothing},
    {"force", H::kStops, [](InterfaceX&, char*) { theSearch->setForce(true); }},
    {"result", H::kStops, cmdResult, restOfLine},
    {"edit", H::kStopsAndRestarts, [](InterfaceX& ui, char*) { ui.EditMode(); }},
    {"undo", H::kStopsAndRestarts, takebackOrComplain},
    {"remove", H::kStopsAndRestarts, cmdRemove},
    {"analyze", H::kStarts, cmdAnalyze},
    {"exit", H::kStops, cmdExit},
    {"level", H::kNone, cmdLevel},
    {"time", H::kNone, cmdTime},
    {"otim", H::kNone, cmdIgnoreWord},
    {"computer", H::kNone, cmdNothing},
    {"load", H::kStops, cmdLoad, nameArgument},
    {"test", H::kStops, cmdTest, nameArgument},
    {"ics", H::kNone, cmdIcs},
    {".", H::kNone, cmdNothing},
    {"escapes", H::kNone, cmdEscapes},
};

template <typename Work>
void withHandover(InterfaceX& ui, Handover handover, Work work) {
  if (handover == Handover::kStops || handover == Handover::kStopsAndRestarts) ui.StopThinking();
  work();
  if (handover == Handover::kStopsAndRestarts || handover == Handover::kStarts) ui.StartThinking();
}

void quitEngine(InterfaceX& ui) {
  ui.StopThinking();
  ui.quitProgram();
}

// A search for the engine's own move, as opposed to pondering or analysis.
bool ownMoveSearchRunning() {
  return theSearch->thinking && !theSearch->pondering && !theSearch->analyzing;
}

// A search under "sd" alone has no clock to end it: one that outlasts this
// grace at the end of input plays what it has found.
constexpr int kEndOfInputGraceMillis = 5000;

void finishOwnMoveSearch() {
  const int64_t start = nowMillis();
  while (ownMoveSearchRunning()) {
    if (theSearch->thinkMode == FIXED_DEPTH && nowMillis() - start > kEndOfInputGraceMillis) {
      // The iteration it is in counts as its last, so its move is played.
      theSearch->maxDepth = 1;
      theSearch->stopRequest = true;
    }
    pause10ms();
  }
}

}  // namespace

bool InterfaceX::dispatch(char* word) {
  if (std::strcmp(word, "quit") == 0) {
    quitEngine(*this);
    return false;
  }
  // A UCI GUI's first word; the rest of the run speaks UCI. Whatever the
  // xboard side was thinking about ends first.
  if (std::strcmp(word, "uci") == 0) {
    StopThinking();
    theSearch->analyzing = false;
    runUci(*this);
    return false;
  }
  for (const Command& command : kCommands) {
    if (std::strcmp(word, command.word) == 0) {
      char arg[kCommandBuffer] = "";
      if (command.before && !command.before(*this, arg)) return true;
      withHandover(*this, command.handover, [&] { command.run(*this, arg); });
      return true;
    }
  }
  // A word that is no command is a move.
  withHandover(*this, Handover::kStopsAndRestarts, [&] { GetMove(word); });
  return true;
}

void InterfaceX::inputLoop() {
  char command[kCommandBuffer] = "";
  for (;;) {
    // A word already waiting, or arriving during the pause, is read at once:
    // GUIs send "time", "otim" and the move together, on the engine's clock.
    reader->pauseUnlessPending(10);
    if (!reader->readWord(command, sizeof command)) break;
    bool goOn = dispatch(command);
    // Answers that need no immediate flush still reach a pipe per command.
    out::flush();
    if (!goOn) return;
  }
  // End of input: let a search for the engine's own move finish and print
  // its move, then end as "quit" does.
  finishOwnMoveSearch();
  quitEngine(*this);
}

void* InputThread(void* arg) {
  onInputThread = true;
  InterfaceX* ui = static_cast<InterfaceX*>(arg);
  try {
    reserveMoveMemory();
  } catch (const std::bad_alloc&) {
    // Nothing has been read yet: end as "quit" would, as the main thread
    // does when it has no memory for its own moves.
    std::fprintf(stderr, "quorvath: not enough memory to start; ending\n");
    ui->running = false;
    theSearch->quit = true;
    return nullptr;
  }
  try {
    ui->inputLoop();
  } catch (const std::bad_alloc&) {
    endForLackOfMemory();
  }
  return nullptr;
}
