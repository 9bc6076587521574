// Runs an EPD suite: the engine searches each position under the fixed depth
// or time in force, and a position counts as solved when its move leads to
// the same position as one of the listed best moves.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/output.h"
#include "book/gametext.h"
#include "eval/evaluate.h"
#include "interface/interfac.h"
#include "positions/chessreader.h"
#include "search/search.h"

namespace {

struct Totals {
  int32_t positions = 0;
  int32_t solutions = 0;
  int64_t nodes = 0;  // wide, so that a long suite cannot overflow the sum
  int32_t milliseconds = 0;
  int32_t depth = 0;
};


void announcePosition(ChessReader& reader, const char* bestMove) {
  std::string line = reader.loadedText() + " ";
  if (bestMove) {
    line += "Best move: ";
    line += bestMove;
  }
  line += '\n';
  out::write(line);
}

// Speed over the whole run; under a second in total it is taken from the
// milliseconds instead of dividing by zero whole seconds.
uint64_t averageNps(const Totals& t) {
  uint64_t nodes = uint64_t(t.nodes);
  uint64_t ms = uint32_t(t.milliseconds);
  if (ms >= 1000) return nodes / (ms / 1000);
  return ms == 0 ? 0 : nodes * 1000 / ms;
}

void printSummary(const char* fileName, const Totals& t) {
  float depth = t.positions == 0 ? 0.0f : float(t.depth) / float(t.positions);
  out::printf("Test %s completed (Quorvath v%s)\n", fileName, QUORVATH_VERSION);
  out::printf("Number of test positions: %d\n", t.positions);
  out::printf("Number of solutions found: %d\n", t.solutions);
  out::printf("Total number of nodes considered: %lld\n", (long long)t.nodes);
  out::printf("Average searchdepth: %.2f\n", double(depth));
  out::printf("Average NPS: %llu\n", (unsigned long long)averageNps(t));
}

// Tries the listed best moves in turn; true when one of them leads to the
// position the engine's move reached.
bool solvedBy(InterfaceX& ui, const char* bestMoves, uint32_t reachedKey) {
  Search* s = theSearch;
  char words[4096];
  std::snprintf(words, sizeof words, "%s", bestMoves);
  for (char* word = std::strtok(words, " "); word; word = std::strtok(nullptr, " ")) {
    // Suites write standard notation, which the typed-move rules do not
    // fully accept (e6 from the upper of two doubled pawns, e8=Q).
    Move* move = findGameMove(word, ui.board);
    if (!move) {
      out::printf("Illegal move: %s\n", word);
      continue;
    }
    s->makeMove(move, ui.board);
    bool same = ui.board->getHashCode() == reachedKey;
    s->takeback(ui.board);
    if (same) return true;
  }
  return false;
}

void runPosition(InterfaceX& ui, ChessReader& reader, Totals& totals) {
  Search* s = theSearch;
  reader.setupBoard(ui.board);
  ui.board->plyCount = 0;
  s->repeatCount = 0;
  s->setComputer(ui.board->sideToMove);
  s->resetStopScores();

  char* bestMove = reader.getBestMove();
  announcePosition(reader, bestMove);
  printBoard(*ui.board);

  // A position without a legal move runs no search: count nothing for it.
  s->nodes = 0;
  s->elapsed = 0;
  s->completedDepth = 0;
  int before = s->gameMoves->count;
  ui.StartThinking();
  while (s->thinking) pause10ms();

  uint32_t reachedKey = ui.board->getHashCode();
  if (s->gameMoves->count == before + 1) s->takeback(ui.board);
  if (bestMove && solvedBy(ui, bestMove, reachedKey)) totals.solutions++;
  delete[] bestMove;

  totals.positions++;
  totals.nodes += s->nodes;
  totals.milliseconds += s->elapsed;
  totals.depth += s->completedDepth;
}

}  // namespace

void InterfaceX::Test(char* fileName) {
  Search* s = theSearch;
  if (s->thinkMode != FIXED_TIME && s->thinkMode != FIXED_DEPTH) {
    out::printf("Testing can only be done with fixed depth or fixed time (commands sd and st)\n");
    return;
  }
  // Neither mode would let the engine play a move for the positions.
  if (s->force || s->analyzing) {
    out::printf("Testing is not possible in force or analyze mode\n");
    return;
  }
  ChessReader* reader = new ChessReader();
  if (!reader->openFile(fileName)) {
    out::write(ChessReader::cannotOpenText(fileName));
    delete reader;
    return;
  }
  if (reader->fileType != EPD_FILE) {
    delete reader;
    out::printf("%s is not an EPD file\n", fileName);
    return;
  }

  s->testRunning = true;
  // Each position is a set-up: nothing played before the suite can be taken
  // back on it afterwards.
  s->restartRecord();
  Totals totals;
  // A record that cannot be read ends the suite: reading on from the middle
  // of it finds no next record, and an endless stream such as /dev/zero
  // would never reach its end.
  while (!reader->EndOfFile()) {
    if (!reader->getNextPosition()) {
      if (!reader->EndOfFile()) out::write(ChessReader::corruptText(fileName));
      break;
    }
    runPosition(*this, *reader, totals);
  }
  s->testRunning = false;
  printSummary(fileName, totals);
  delete reader;
}
