// The legal move list: every generated move that does not leave the mover's
// king attacked, captures first, each group in generation order.
#include <cassert>

#include "generate.h"
#include "rules.h"

namespace {
// Decides legality without playing most moves. When the king is not in
// check, a move by another piece can only expose it by leaving a line
// between the king and an enemy slider; only such moves, king moves and en
// passant (which empties a second square) are played and tested.
class LegalityTest {
 public:
  explicit LegalityTest(BitBoard* board) : board_(board) {
    mover_ = board->sideToMove == WHITE ? WHITE : BLACK;
    king_ = mover_ == WHITE ? board->whiteKingSquare : board->blackKingSquare;
    ownKing_ = mover_ == WHITE ? WKING : BKING;
    inCheck_ = attacked(board, static_cast<char>(mover_), static_cast<char>(king_));
    pinned_ = onBoard(king_) ? pinCandidates() : 0;
  }

  bool legal(Move* m) const {
    bool quick = !inCheck_ && m->piece != ownKing_ && m->enPassantVictim == 0 &&
                 !(pinned_ & bitOf(m->from));
    if (!quick) return playedLegal(m);
#ifdef QUORVATH_CHECK_BOARD
    assert(playedLegal(m));
#endif
    return true;
  }

 private:
  // Pieces that stand first on a line from the king with an enemy slider
  // of that line's kind right behind them.
  Bitboard pinCandidates() const {
    const BitBoard* b = board_;
    Bitboard occupied = b->whitePieces | b->blackPieces;
    Bitboard straight = mover_ == WHITE ? b->blackRooks | b->blackQueens : b->whiteRooks | b->whiteQueens;
    Bitboard diagonal =
        mover_ == WHITE ? b->blackBishops | b->blackQueens : b->whiteBishops | b->whiteQueens;
    Bitboard found = 0;
    for (int d = EAST; d <= SOUTH_EAST; ++d) {
      Bitboard sliders = d <= SOUTH ? straight : diagonal;
      if (!(kRays.ray[d][king_] & sliders)) continue;
      int first = firstBlocker(d, king_, occupied);
      if (!first) continue;
      int second = firstBlocker(d, first, occupied);
      if (second && (sliders & bitOf(second))) found |= bitOf(first);
    }
    return found;
  }

  bool playedLegal(Move* m) const {
    board_->MakeMove(m);
    bool exposed = board_->sideToMove == WHITE ? attacked(board_, 0, board_->blackKingSquare)
                                               : attacked(board_, 1, board_->whiteKingSquare);
    board_->UnmakeMove(m);
    return !exposed;
  }

  BitBoard* board_;
  int mover_;
  int king_;
  int8_t ownKing_;
  bool inCheck_;
  Bitboard pinned_;
};

// Moves the nodes of `from` onto `to` one by one, head first, keeping the
// legal ones with score 0; the node is reused rather than reallocated.
void keepLegal(MoveList* from, MoveList* to, const LegalityTest& test) {
  while (MoveNode* node = from->head) {
    from->head = node->next;
    --from->count;
    if (!test.legal(node->move)) {
      delete node->move;
      delete node;
      continue;
    }
    node->score = 0;
    node->next = to->head;
    to->head = node;
    ++to->count;
  }
}
}  // namespace

MoveList* getLegalMoves(BitBoard* board) {
  MoveList captures, quiet;
  MoveSink capSink{&captures, board, 0, false};
  generateCaptures(capSink);
  MoveSink quietSink{&quiet, board, 0, false};
  generateNonCaptures(quietSink);
  LegalityTest test(board);
  MoveList* result = new MoveList;
  keepLegal(&quiet, result, test);
  keepLegal(&captures, result, test);
  return result;
}
