#include "moves/movewords.h"

#include <cctype>

#include "board/notation.h"
#include "moves/rules.h"

namespace {

// "e1h1" as "e1g1", "e8a8" as "e8c8": a king on its home square taking a rook
// of its own on a corner of its rank. No legal move looks like that, so the
// word can only mean castling.
void castlingAsKingMove(const BitBoard& board, std::string& word) {
  const int8_t from = squareFromName(word[0], word[1]), to = squareFromName(word[2], word[3]);
  const bool white = board.sideToMove == WHITE;
  const int8_t king = white ? WKING : BKING, rook = white ? WROOK : BROOK;
  if (from != (white ? E1 : E8) || board.getSquare(from) != king || board.getSquare(to) != rook) return;
  if (word[3] != word[1]) return;
  if (word[2] == 'h') word[2] = 'g';
  else if (word[2] == 'a') word[2] = 'c';
}

}  // namespace

std::unique_ptr<Move> legalMoveOfWord(BitBoard* board, const std::string& word) {
  if (word.size() != 4 && word.size() != 5) return nullptr;
  std::string text = word;
  if (text.size() == 5) text[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[4])));
  else castlingAsKingMove(*board, text);
  std::unique_ptr<MoveList> legal(getLegalMoves(board));
  for (MoveNode* n = legal->head; n; n = n->next)
    if (n->move->toCoordinates() == text) return std::make_unique<Move>(*n->move);
  return nullptr;
}
