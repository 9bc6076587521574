// The edit sub-protocol, the legal-move listing and the command summary.
#include <cstdio>
#include <cstring>
#include <memory>

#include "board/notation.h"
#include "board/output.h"
#include "interface/interfac.h"
#include "moves/rules.h"
#include "search/search.h"

namespace {

constexpr std::size_t kEditWord = 256;

// Puts the piece a word such as "Ke1" or "xe2" names ("x" empties the
// square); words that name no piece or no square change nothing.
void placeFromWord(BitBoard* board, const char* word, bool white) {
  int8_t piece = whitePieceFromLetter(word[0]);
  if (piece == EMPTY && word[0] != 'x') return;
  const int8_t square = squareFromString(word + 1);
  if (!square) return;
  if (piece != EMPTY) piece = pieceOfSide(piece, white ? WHITE : BLACK);
  board->setSquare(square, piece);
}

}  // namespace

void InterfaceX::EditMode() {
  bool white = true;
  char word[kEditWord];
  // The end of input ends the edit as "." would.
  while (reader->readWord(word, sizeof word) && std::strcmp(word, ".") != 0) {
    if (std::strcmp(word, "#") == 0) {
      board->ClearBoard();
    } else if (std::strcmp(word, "c") == 0) {
      white = !white;
    } else {
      placeFromWord(board, word, white);
    }
  }
  board->countMaterial();
  board->HashCode();
  board->dropImpossibleEnPassant();
  board->dropImpossibleCastling();
  // The edited position is a new start: no earlier move can be taken back on it.
  theSearch->restartRecord();
}

void InterfaceX::PrintLegal() {
  // A copy, since generating makes moves on the board while the thinking loop
  // may be using the game board.
  std::unique_ptr<BitBoard> copy(new BitBoard());
  snapshotBoard(copy.get());
  MoveList* legal = getLegalMoves(copy.get());
  std::string lines;
  while (Move* move = legal->Pop()) {
    lines += move->toCoordinates() + '\n';
    delete move;
  }
  delete legal;
  out::write(lines);
}

void InterfaceX::PrintHelp() {
  static const char* const kLines[] = {
      "Quorvath command summary",
      "---------------------------------------------------------------",
      "b2b3     move from b2 to b3      quit     exit Quorvath",
      "a7a8q    promote pawn to queen   bd       display board",
      "o-o      castle king side        switch   sides with computer",
      "o-o-o    castle queen side       white    you play white",
      "sd n     set search depth to n   black    you play black",
      "random   randomize play          new      start new game",
      "beep     toggle sound            mem      display memory status",
      "force    twoplayer mode          legal    list the legal moves",
      "undo     takeback a move         load     load a FEN/EPD position",
      "test     perform a EPD test",
      "---------------------------------------------------------------",
  };
  std::string text;
  for (const char* line : kLines) {
    text += line;
    text += '\n';
  }
  out::write(text);
}
