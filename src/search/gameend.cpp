// Whether the game on the game board is over, and how.
#include "eval/evalterms.h"
#include "moves/rules.h"
#include "search/search.h"

namespace {

bool sameCastlingRights(const Move* before, const BitBoard* b) {
  return before->savedWhiteShortCastle == b->whiteShortCastle && before->savedWhiteLongCastle == b->whiteLongCastle &&
         before->savedBlackShortCastle == b->blackShortCastle && before->savedBlackLongCastle == b->blackLongCastle;
}

// How often the current position occurred before with the same side to move
// and the same castling rights. The search's test compares keys alone, which
// carry neither; a claim has to stand the GUI's check, and a false one loses
// the game. The move k plies back holds the rights of the position it left.
int repetitionsToClaim(const Search& s, const BitBoard* b) {
  const int n = s.repeatCount;
  if (n == 0) return 0;
  const uint32_t top = s.repeatStack[n - 1];
  int count = 0;
  const MoveNode* node = s.gameMoves->head;
  for (int k = 1; k <= b->fiftyCounter + 1 && n - 1 - k >= 0 && node; ++k, node = node->next) {
    if (k % 2 == 0 && s.repeatStack[n - 1 - k] == top && sameCastlingRights(node->move, b)) ++count;
  }
  return count;
}

}  // namespace

GameEnd Search::gameEnd(MoveList* legalMoves, BitBoard* gameBoard) {
  if (testRunning) return GameEnd::kNone;
  if (legalMoves->count <= 0) {
    const uint8_t side = gameBoard->sideToMove;
    if (kingAttacked(gameBoard, side)) return side == WHITE ? GameEnd::kBlackMates : GameEnd::kWhiteMates;
    return GameEnd::kStalemate;
  }
  if (gameBoard->fiftyCounter >= 100) return GameEnd::kFiftyMoves;
  if (repetitionsToClaim(*this, gameBoard) >= 2) return GameEnd::kRepetition;
  // Only where no play can mate: king and minor against king and minor, or
  // two knights against the bare king, can still end in mate, so a claim
  // there would be false (a GUI forfeits the game for it); such games go on,
  // and the evaluation already scores them as drawn.
  if (mateImpossible(*gameBoard)) return GameEnd::kNoMatingMaterial;
  return GameEnd::kNone;
}
