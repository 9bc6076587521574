// The "load" command's work: the first position of a FEN or EPD file
// replaces the game.
#include <cstdio>

#include "chessreader.h"
#include "search.h"

namespace {

void announceLoaded(ChessReader& reader) {
  fputs("Position loaded", stdout);
  if (char* id = reader.getId()) {
    printf(": %s", id);
    delete[] id;
  }
  fputs("\n", stdout);
  fflush(stdout);
}

}  // namespace

void Search::load(char* name, BitBoard* gameBoard) {
  ChessReader reader;
  if (!reader.openFile(name)) {
    printf("Could not open file%s for reading\n", name != nullptr ? name : "");
    fflush(stdout);
    return;
  }
  if (!reader.getNextPosition()) {
    printf("%s is corrupt or is not a fen or epd-file\n", name);
    fflush(stdout);
    return;
  }
  reader.setupBoard(gameBoard);
  // The evaluation tells the opening by the ply count; a loaded position
  // starts counting afresh.
  gameBoard->plyCount = 0;
  // Moves made before the loaded position cannot be taken back.
  restartRecord();
  announceLoaded(reader);
  stopScoreHigh = 20000;
  stopScoreLow = -20000;
}
