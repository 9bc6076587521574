// The "load" command's work: the first position of a FEN or EPD file
// replaces the game. Also the line that announces a loaded position, which
// the EPD test prints too.
#include <string>

#include "positions/load.h"

#include "board/output.h"
#include "positions/chessreader.h"
#include "search/search.h"

std::string ChessReader::loadedText() {
  std::string line = "Position loaded";
  if (char* id = getId()) {
    line += ": ";
    line += id;
    delete[] id;
  }
  return line;
}

std::string ChessReader::cannotOpenText(const char* name) {
  std::string line;
  out::appendf(line, "Could not open file%s for reading\n", name != nullptr ? name : "");
  return line;
}

std::string ChessReader::corruptText(const char* name) {
  std::string line;
  out::appendf(line, "%s is corrupt or is not a fen or epd-file\n", name);
  return line;
}

std::string loadGame(Search& search, char* name, BitBoard* gameBoard) {
  ChessReader reader;
  if (!reader.openFile(name)) return ChessReader::cannotOpenText(name);
  if (!reader.getNextPosition()) return ChessReader::corruptText(name);
  reader.setupBoard(gameBoard);
  // The evaluation tells the opening by the ply count; a loaded position
  // starts counting afresh.
  gameBoard->plyCount = 0;
  // Moves made before the loaded position cannot be taken back.
  search.restartRecord();
  search.resetStopScores();
  return reader.loadedText() + "\n";
}
