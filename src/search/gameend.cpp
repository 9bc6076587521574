// Whether the game on the game board is over, and its result line.
#include <cstdio>

#include "rules.h"
#include "search.h"

namespace {

// Neither side can mate with what is left, whatever is played: the kings
// alone, or a king and one minor piece against the bare king. King and minor
// against king and minor, and two knights against the bare king, can still
// end in mate, so a claim there would be false (a GUI forfeits the game for
// it); such games go on, and the evaluation already scores them as drawn.
bool insufficientMaterial(const BitBoard* b) {
  if (b->totalPieces == 2) return true;
  const Bitboard minors = b->whiteBishops | b->blackBishops | b->whiteKnights | b->blackKnights;
  return b->totalPieces == 3 && minors != 0;
}

// Draw lines start with the Latin-1 one-half sign, byte 0xBD.
void announceDraw(const char* reason) {
  std::printf("\xBD-\xBD {%s}\n", reason);
  std::printf("tellics draw\n");
  std::fflush(stdout);
}

}  // namespace

bool Search::reportGameEnd(MoveList* legalMoves, BitBoard* gameBoard) {
  if (testRunning) return false;
  if (legalMoves->count <= 0) {
    const uint8_t side = gameBoard->sideToMove;
    const int8_t king = side == WHITE ? gameBoard->whiteKingSquare : gameBoard->blackKingSquare;
    if (attacked(gameBoard, static_cast<char>(side), king))
      std::printf(side == WHITE ? "0-1 {Black mates}\n" : "1-0 {White mates}\n");
    else
      std::printf("\xBD-\xBD {Stalemate}\n");
    std::fflush(stdout);
    return true;
  }
  if (gameBoard->fiftyCounter >= 100) {
    announceDraw("Draw by fifty move rule");
    return true;
  }
  if (countRepetitions(gameBoard->fiftyCounter) >= 2) {
    announceDraw("Draw by repetition");
    return true;
  }
  if (insufficientMaterial(gameBoard)) {
    announceDraw("Draw by insufficient material");
    return true;
  }
  return false;
}
