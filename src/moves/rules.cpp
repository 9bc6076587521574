// The legal move list: every generated move that does not leave the mover's
// king attacked, captures first, each group in generation order.
#include <cassert>

#include "moves/attackinfo.h"
#include "moves/generate.h"
#include "moves/rules.h"

namespace {
// Decides legality without playing most moves. When the king is not in
// check, a move by another piece can only expose it by leaving a line
// between the king and an enemy slider. A king step is legal when its
// target is not attacked with the king gone from its square. Only the rest
// (moves in check, pinned pieces, en passant) are played.
class LegalityTest {
 public:
  explicit LegalityTest(BitBoard* board) : board_(board) {
    mover_ = board->sideToMove == WHITE ? WHITE : BLACK;
    king_ = mover_ == WHITE ? board->whiteKingSquare : board->blackKingSquare;
    ownKing_ = mover_ == WHITE ? WKING : BKING;
    inCheck_ = attacked(board, static_cast<char>(mover_), static_cast<char>(king_));
    pinned_ = onBoard(king_) ? pinCandidates() : 0;
    // With a second king of the mover's on the board, which king is guarded
    // can change with a king move: only playing tells.
    const Bitboard kings = mover_ == WHITE ? board->whiteKing : board->blackKing;
    oneKing_ = BitBoard::popCount(kings) <= 1;
  }

  enum Way { FREE, KING_STEP, PLAY };

  // The squares whose pieces' moves howToTell may send to PLAY.
  Bitboard doubtful() const { return inCheck_ ? ~Bitboard(0) : pinned_; }
  int8_t ownKing() const { return ownKing_; }

  Way howToTell(const CompactMove& m) const {
    if (!oneKing_) return PLAY;
    if (m.piece == ownKing_) {
      // A castling the generator let through is legal: its king's squares
      // were all unattacked, and the moved rook and the corner it left open
      // change no line to the king's new square.
      int step = m.to - m.from;
      return step == 2 || step == -2 ? FREE : KING_STEP;
    }
    return inCheck_ || m.victim != 0 || (pinned_ & bitOf(m.from)) ? PLAY : FREE;
  }

  // Nothing behind the king on a checking line shields its new square.
  bool kingStepLegal(const CompactMove& m) const {
    Bitboard occupied = (board_->whitePieces | board_->blackPieces) & ~bitOf(m.from);
    return !attackedThrough(board_, mover_, m.to, occupied);
  }

  // Makes the move, asks whether the mover's king is attacked, unmakes it.
  bool playedLegal(Move* m) const {
    board_->MakeMove(m);
    const bool exposed = moverLeftKingAttacked(board_);
    board_->UnmakeMove(m);
    return !exposed;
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

  BitBoard* board_;
  int mover_;
  int king_;
  int8_t ownKing_;
  bool inCheck_;
  bool oneKing_;
  Bitboard pinned_;
};

// A move record as making and unmaking it on this board leaves it: the
// saved fields hold the board's state and `captured` the piece taken.
Move playedRecord(const BitBoard* b) {
  Move m;
  b->saveState(&m);
  return m;
}

bool sameRecord(const Move& a, const Move& b) {
  return a.value == b.value && a.promotion == b.promotion && a.to == b.to && a.from == b.from &&
         a.captured == b.captured && a.enPassantVictim == b.enPassantVictim && a.piece == b.piece &&
         a.savedBlackShortCastle == b.savedBlackShortCastle &&
         a.savedBlackLongCastle == b.savedBlackLongCastle &&
         a.savedWhiteShortCastle == b.savedWhiteShortCastle &&
         a.savedWhiteLongCastle == b.savedWhiteLongCastle && a.savedHashKey == b.savedHashKey &&
         a.savedPawnHashKey == b.savedPawnHashKey &&
         a.savedEnPassantSquare == b.savedEnPassantSquare && a.savedMaterial == b.savedMaterial &&
         a.savedFiftyCounter == b.savedFiftyCounter && a.savedPlacementSum == b.savedPlacementSum;
}

// The record of the entry as playing it would start from.
void fillRecord(Move* m, const CompactMove& c) {
  m->from = static_cast<int8_t>(c.from);
  m->to = static_cast<int8_t>(c.to);
  m->promotion = static_cast<int8_t>(c.promotion);
  m->enPassantVictim = static_cast<int8_t>(c.victim);
  m->piece = static_cast<int8_t>(c.piece);
}

// The legal move for the entry, or null. Moves that need no playing get the
// record playing would have left, so nobody can tell the two apart.
Move* legalMove(BitBoard* board, const LegalityTest& test, const Move& played, const CompactMove& c) {
  Move* m = new Move(played);
  fillRecord(m, c);
  LegalityTest::Way way = test.howToTell(c);
  bool legal;
  if (way == LegalityTest::PLAY) {
    legal = test.playedLegal(m);
  } else {
    legal = way == LegalityTest::FREE || test.kingStepLegal(c);
    if ((board->whitePieces | board->blackPieces) & bitOf(c.to)) m->captured = board->getSquare(static_cast<int8_t>(c.to));
#ifdef QUORVATH_CHECK_BOARD
    Move check(*m);
    check.captured = 0;
    assert(test.playedLegal(&check) == legal);  // the shortcut agrees with playing
    assert(!legal || sameRecord(check, *m));
#else
    (void)sameRecord;
#endif
  }
  if (legal) return m;
  delete m;
  return nullptr;
}
}  // namespace

MoveList* getLegalMoves(BitBoard* board) {
  BufferSink moves(board);
  generateCaptures(moves);
  generateNonCaptures(moves);
  LegalityTest test(board);
  const Move played = playedRecord(board);
  MoveList* result = new MoveList;
  // Pushed last to first, so the list reads captures then quiet moves, each
  // in generation order.
  for (int i = moves.count - 1; i >= 0; --i) {
    if (Move* m = legalMove(board, test, played, moves.moves[i])) result->Push(m);
  }
  return result;
}

namespace {
// The same test as getLegalMoves without building the list: moves that
// need no test are only counted, and only moves that must be played get a
// record, on the stack.
template <bool WithCaptures>
int countLegal(BitBoard* board) {
  LegalityTest test(board);
  CountingSink moves(board, test.doubtful(), test.ownKing());
  if (WithCaptures) generateCaptures(moves);
  generateNonCaptures(moves);
  const Move played = playedRecord(board);
  int legal = moves.untested;
  for (int i = 0; i < moves.count; ++i) {
    const CompactMove& c = moves.moves[i];
    switch (test.howToTell(c)) {
      case LegalityTest::FREE:
        ++legal;
        break;
      case LegalityTest::KING_STEP:
        legal += test.kingStepLegal(c);
        break;
      case LegalityTest::PLAY: {
        Move m(played);
        fillRecord(&m, c);
        legal += test.playedLegal(&m);
        break;
      }
    }
  }
  return legal;
}
}  // namespace

int countLegalMoves(BitBoard* board) {
  const int legal = countLegal<true>(board);
#ifdef QUORVATH_CHECK_BOARD
  MoveList* listed = getLegalMoves(board);
  assert(legal == listed->count);  // counting agrees with listing
  delete listed;
#endif
  return legal;
}

int countLegalNonCaptures(BitBoard* board) { return countLegal<false>(board); }
