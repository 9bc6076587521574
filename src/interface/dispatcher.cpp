// The input thread: reads command words and runs them; a word that is no
// command is a move.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "board/inputthread.h"
#include "board/output.h"
#include "interface/interfac.h"
#include "interface/memstatus.h"
#include "moves/rules.h"
#include "search/search.h"

namespace {

constexpr std::size_t kCommandBuffer = 4096;
constexpr std::size_t kArgumentBuffer = 256;

void pause10ms() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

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

void stopAndRestart(InterfaceX& ui, void (*change)(InterfaceX&)) {
  ui.StopThinking();
  change(ui);
  ui.StartThinking();
}

void cmdBoard(InterfaceX& ui) {
  std::unique_ptr<BitBoard> copy(new BitBoard());
  ui.snapshotBoard(copy.get());
  copy->printASCII();
}

void cmdEscapes(InterfaceX& ui) {
  std::unique_ptr<BitBoard> copy(new BitBoard());
  ui.snapshotBoard(copy.get());
  delete genEscapes(copy.get());
}

void cmdNew(InterfaceX& ui) {
  if (theSearch->icsMode) {
    out::printf("tellics set 1 Program: Quorvath version %s\n", QUORVATH_VERSION);
  }
  ui.StopThinking();
  theSearch->newGame(ui.board);
  theSearch->force = false;
  // A new game leaves force mode, also for the analysis it may interrupt.
  ui.forceAfterAnalysis = false;
  // A book copied in while the engine runs is used from the next game on.
  ui.book.reload();
}

// "black" and "white": that side is to move, the engine plays the other.
template <uint8_t Colour>
void cmdSideToMove(InterfaceX& ui) {
  stopAndRestart(ui, [](InterfaceX& u) {
    theSearch->setComputer(otherColor(Colour));
    if (u.board->sideToMove != Colour) {
      u.board->sideToMove = Colour;
      // The other side to move may leave an en-passant square no pawn can use.
      u.board->dropImpossibleEnPassant();
      // The game never had this position: a takeback would bring back an
      // en-passant square of the mover's own pawn. Play goes on from here.
      theSearch->restartRecord();
    }
    theSearch->setForce(false);
  });
}

void cmdSwitch(InterfaceX& ui) {
  stopAndRestart(ui, [](InterfaceX&) { theSearch->switchComputer(); });
}

void cmdDepth(InterfaceX& ui) {
  char arg[kArgumentBuffer];
  if (!readArgument(ui, arg)) return;
  ui.StopThinking();
  theSearch->setDepth(leadingInteger(arg));
}

void cmdMoveTime(InterfaceX& ui) {
  char arg[kArgumentBuffer];
  if (!readArgument(ui, arg)) return;
  ui.StopThinking();
  theSearch->moveTime = scaled(leadingInteger(arg), 1000);
  theSearch->setThinkMode(FIXED_TIME);
  theSearch->clockSent = false;
}

void cmdPing(InterfaceX& ui) {
  char arg[kArgumentBuffer];
  if (!readArgument(ui, arg)) return;
  out::printf("pong %s\n", arg);
}

void cmdProtover(InterfaceX& ui) {
  char arg[kArgumentBuffer];
  if (!readArgument(ui, arg)) return;
  if (std::strcmp(arg, "2") == 0) {
    ui.protocol = 2;
    out::printf("feature setboard=0 myname=\"Quorvath %s\" "
                "ping=1 playother=0 san=0 usermove=0 time=1 draw=0 sigint=0 sigterm=0 reuse=1 "
                "analyze=1 colors=0 ics=1 name=0 pause=0 "
                "done=1\n",
                QUORVATH_VERSION);
  } else {
    out::printf("Unable to set protocol. Missing or illegal protocol data.\n");
  }
}

void cmdGo(InterfaceX& ui) {
  stopAndRestart(ui, [](InterfaceX& u) { theSearch->playSideToMove(u.board); });
}

void cmdIgnoreWord(InterfaceX& ui) {
  char arg[kArgumentBuffer];
  readArgument(ui, arg);
}

void cmdIgnoreLine(InterfaceX& ui) {
  char line[kCommandBuffer];
  ui.reader->readRestOfLine(line, sizeof line);
}

void cmdHard(InterfaceX& ui) {
  stopAndRestart(ui, [](InterfaceX&) { theSearch->ponderEnabled = true; });
}

void cmdEasy(InterfaceX& ui) {
  stopAndRestart(ui, [](InterfaceX&) { theSearch->ponderEnabled = false; });
}

void cmdForce(InterfaceX& ui) {
  ui.StopThinking();
  theSearch->setForce(true);
}

void cmdResult(InterfaceX& ui) {
  char line[kCommandBuffer];
  ui.reader->readRestOfLine(line, sizeof line);
  ui.StopThinking();
  if (!theSearch->icsMode) return;
  static const char* const kLines[] = {"tellics resume", "tellics seek 15 0 r f",
                                       "tellics seek 5 0 r f", "tellics seek 2 0 r f"};
  for (const char* text : kLines) {
    out::printf("%s\n", text);
  }
}

void cmdEdit(InterfaceX& ui) {
  stopAndRestart(ui, [](InterfaceX& u) { u.EditMode(); });
}

void takebackOrComplain(InterfaceX& ui) {
  if (!theSearch->takeback(ui.board)) out::printfNoFlush("Takeback not possible\n");
}

void cmdUndo(InterfaceX& ui) { stopAndRestart(ui, takebackOrComplain); }

void cmdRemove(InterfaceX& ui) {
  stopAndRestart(ui, [](InterfaceX& u) {
    takebackOrComplain(u);
    theSearch->takeback(u.board);
  });
}

void cmdAnalyze(InterfaceX& ui) {
  // A second "analyze" must not lose the mode the first one left.
  if (!theSearch->analyzing) ui.forceAfterAnalysis = theSearch->force;
  theSearch->analyzing = true;
  theSearch->setForce(false);
  ui.StartThinking();
}

void cmdExit(InterfaceX& ui) {
  // Stopping before analyze mode ends keeps the unwinding analysis from
  // being taken for a search of the engine's own move and played.
  ui.StopThinking();
  if (!theSearch->analyzing) return;
  theSearch->analyzing = false;
  theSearch->setForce(ui.forceAfterAnalysis);
}

void cmdLevel(InterfaceX& ui) {
  char moves[kArgumentBuffer], base[kArgumentBuffer], inc[kArgumentBuffer];
  if (!readArgument(ui, moves) || !readArgument(ui, base) || !readArgument(ui, inc)) return;
  // Whole minutes only: 2:30 counts as 2.
  theSearch->moveTime = scaled(leadingInteger(base), 6000);
  theSearch->thinkMode = ON_CLOCK;
  theSearch->timeLeft = theSearch->moveTime.load();
  theSearch->increment = scaled(leadingInteger(inc), 100);
  theSearch->clockSent = false;
}

void cmdTime(InterfaceX& ui) {
  char arg[kArgumentBuffer];
  if (!readArgument(ui, arg)) return;
  int n = leadingInteger(arg);
  theSearch->timeLeft = n;
  theSearch->clockSent = true;
  // Under "st" the move time stays: "time" is the clock, in centiseconds.
  if (theSearch->thinkMode != FIXED_TIME) theSearch->moveTime = n;
}

void cmdLoad(InterfaceX& ui) {
  char name[kCommandBuffer];
  if (!ui.reader->readWord(name, sizeof name)) return;
  ui.StopThinking();
  theSearch->load(name, ui.board);
}

void cmdTest(InterfaceX& ui) {
  char name[kCommandBuffer];
  if (!ui.reader->readWord(name, sizeof name)) return;
  ui.StopThinking();
  ui.Test(name);
}

void cmdIcs(InterfaceX& ui) {
  char arg[kCommandBuffer];
  if (!ui.reader->readWord(arg, sizeof arg)) return;
  theSearch->icsMode = std::strcmp(arg, "-") != 0;
}

void cmdNothing(InterfaceX&) {}

struct Command {
  const char* word;
  void (*run)(InterfaceX&);
};

// In the order of comparison.
const Command kCommands[] = {
    {"help", [](InterfaceX& ui) { ui.PrintHelp(); }},
    {"bd", cmdBoard},
    {"random", [](InterfaceX&) { theSearch->switchRandom(); }},
    {"beep", [](InterfaceX&) { theSearch->switchBeep(); }},
    {"new", cmdNew},
    {"black", cmdSideToMove<BLACK>},
    {"white", cmdSideToMove<WHITE>},
    {"switch", cmdSwitch},
    {"sd", cmdDepth},
    {"st", cmdMoveTime},
    {"?", cmdNothing},
    {"ping", cmdPing},
    {"protover", cmdProtover},
    {"go", cmdGo},
    {"accepted", cmdIgnoreWord},
    {"rejected", cmdIgnoreWord},
    {"legal", [](InterfaceX& ui) { ui.PrintLegal(); }},
    {"mem", [](InterfaceX&) { printMemoryStatus(); }},
    {"name", cmdIgnoreLine},
    {"rating", cmdIgnoreLine},
    {"hard", cmdHard},
    {"easy", cmdEasy},
    {"post", cmdNothing},
    {"nopost", cmdNothing},
    {"xboard", cmdNothing},
    {"force", cmdForce},
    {"result", cmdResult},
    {"edit", cmdEdit},
    {"undo", cmdUndo},
    {"remove", cmdRemove},
    {"analyze", cmdAnalyze},
    {"exit", cmdExit},
    {"level", cmdLevel},
    {"time", cmdTime},
    {"otim", cmdIgnoreWord},
    {"computer", cmdNothing},
    {"load", cmdLoad},
    {"test", cmdTest},
    {"ics", cmdIcs},
    {".", cmdNothing},
    {"escapes", cmdEscapes},
};

void quitEngine(InterfaceX& ui) {
  ui.StopThinking();
  ui.running = false;
  theSearch->quit = true;
  pause10ms();
}

// A search for the engine's own move, as opposed to pondering or analysis.
bool ownMoveSearchRunning() {
  return theSearch->thinking && !theSearch->pondering && !theSearch->analyzing;
}

}  // namespace

bool InterfaceX::dispatch(char* word) {
  if (std::strcmp(word, "quit") == 0) {
    quitEngine(*this);
    return false;
  }
  for (const Command& command : kCommands) {
    if (std::strcmp(word, command.word) == 0) {
      command.run(*this);
      return true;
    }
  }
  StopThinking();
  GetMove(word);
  StartThinking();
  return true;
}

void InterfaceX::inputLoop() {
  protocol = 1;
  char command[kCommandBuffer] = "";
  for (;;) {
    pause10ms();
    if (!reader->readWord(command, sizeof command)) break;
    bool goOn = dispatch(command);
    // Answers that need no immediate flush still reach a pipe per command.
    out::flush();
    if (!goOn) return;
  }
  // End of input: let a search for the engine's own move finish and print
  // its move, then end as "quit" does.
  while (ownMoveSearchRunning()) pause10ms();
  quitEngine(*this);
}

void* InputThread(void* arg) {
  onInputThread = true;
  static_cast<InterfaceX*>(arg)->inputLoop();
  return nullptr;
}
