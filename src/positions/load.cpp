// The "load" command's work: the first position of a FEN or EPD file
// replaces the game.
#include <string>

#include "board/output.h"
#include "positions/chessreader.h"
#include "search/search.h"

namespace {

void announceLoaded(ChessReader& reader) {
  std::string line = "Position loaded";
  if (char* id = reader.getId()) {
    line += ": ";
    line += id;
    delete[] id;
  }
  line += '\n';
  out::write(line);
}

}  // namespace

void Search::load(char* name, BitBoard* gameBoard) {
  ChessReader reader;
  if (!reader.openFile(name)) {
    out::printf("Could not open file%s for reading\n", name != nullptr ? name : "");
    return;
  }
  if (!reader.getNextPosition()) {
    out::printf("%s is corrupt or is not a fen or epd-file\n", name);
    return;
  }
  reader.setupBoard(gameBoard);
  // The evaluation tells the opening by the ply count; a loaded position
  // starts counting afresh.
  gameBoard->plyCount = 0;
  // Moves made before the loaded position cannot be taken back.
  restartRecord();
  announceLoaded(reader);
  resetStopScores();
}
