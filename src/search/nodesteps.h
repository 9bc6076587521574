// Small helpers shared by alfabeta and quiesence.
#ifndef QUORVATH_NODESTEPS_H
#define QUORVATH_NODESTEPS_H

#include <cstdint>

#include "board/bitboard.h"
#include "search/hash.h"
#include "moves/move.h"
#include "moves/rays.h"
#include "moves/rules.h"
#include "search/search.h"

// Is the king of the given side attacked on this board?
inline bool kingAttacked(BitBoard* board, uint8_t side) {
  return attacked(board, static_cast<char>(side), side == WHITE ? board->whiteKingSquare : board->blackKingSquare);
}

// The direction from one square to another on a shared line, -1 for none.
struct LineDirections {
  int8_t from[65][65];
  constexpr LineDirections() : from() {
    for (int a = 0; a <= 64; ++a)
      for (int b = 0; b <= 64; ++b) from[a][b] = -1;
    for (int a = 1; a <= 64; ++a)
      for (int d = EAST; d <= SOUTH_EAST; ++d)
        for (int b = 1; b <= 64; ++b)
          if ((kRays.ray[d][a] >> (b - 1)) & 1) from[a][b] = static_cast<int8_t>(d);
  }
};
inline constexpr LineDirections kLineDirections{};

// Whether the move just made left the mover's king attacked. For a side that
// was not in check, a move other than a king move or an en-passant capture
// can only open the line from the king through the square it left, so only
// that line needs looking at.
inline bool leftKingAttacked(BitBoard* board, uint8_t mover, const Move* move, bool wasInCheck) {
  if (wasInCheck || move->enPassantVictim != 0 || move->piece == (mover == WHITE ? WKING : BKING))
    return kingAttacked(board, mover);
  const int king = mover == WHITE ? board->whiteKingSquare : board->blackKingSquare;
  const int d = kLineDirections.from[static_cast<uint8_t>(king)][static_cast<uint8_t>(move->from)];
  bool exposed = false;
  if (d >= 0) {
    const int first = firstBlocker(d, king, board->whitePieces | board->blackPieces);
    const Bitboard sliders = mover == WHITE ? (d <= SOUTH ? board->blackRooks : board->blackBishops) | board->blackQueens
                                            : (d <= SOUTH ? board->whiteRooks : board->whiteBishops) | board->whiteQueens;
    exposed = first != 0 && (sliders & bitOf(first));
  }
#ifdef QUORVATH_CHECK_BOARD
  assert(exposed == kingAttacked(board, mover));
#endif
  return exposed;
}

// The child node's first loads are its transposition entry with the
// staleness byte and, in the evaluation, its pawn entry: ask for them as soon
// as the move is made, so that they arrive while the legality test runs.
inline void prefetchEntries(const BitBoard* board) {
  const Hash* h = theHash;
  const uint32_t i = board->hashKey & static_cast<uint32_t>(h->mask);
  __builtin_prefetch(&h->table[i]);
  __builtin_prefetch(&h->stale[i]);
  __builtin_prefetch(&h->pawnTable[board->pawnHashKey & static_cast<uint32_t>(h->mask)]);
}

// Takes moves from a list in exactly the order Search::selectMove does:
// the first node of the highest score, which then trades places with the
// head before the head is popped. A node that searches all its moves picks
// from the same long list again and again; from the second pick on, the
// scores are copied once into an array, and the walks run over that array
// instead of along the list.
class MovePicker {
 public:
  MovePicker(Search& search, MoveList* list) : search_(search), list_(list) {}

  void reset(MoveList* list) {
    list_ = list;
    picks_ = 0;
    first_ = size_ = 0;
  }

  Move* next() {
    if (size_ == 0 && picks_ > 0 && list_->count > 2 && list_->count <= kCapacity) copyScores();
    ++picks_;
    if (size_ == 0) return search_.selectMove(list_);
    return pickFromArray();
  }

 private:
  static constexpr int kCapacity = 256;

  void copyScores() {
    int n = 0;
    for (MoveNode* node = list_->head; node; node = node->next) {
      nodes_[n] = node;
      scores_[n++] = node->score;
    }
    first_ = 0;
    size_ = n;
  }

  Move* pickFromArray() {
    if (first_ >= size_) return nullptr;
    // The running maximum stays in a register: the first slot holding the
    // highest score, as the list walk finds it.
    const int32_t* scores = scores_;
    const int end = size_;
    int best = first_;
    int32_t top = scores[best];
    for (int i = best + 1; i < end; ++i)
      if (scores[i] > top) {
        top = scores[i];
        best = i;
      }
    MoveNode* head = nodes_[first_];
#ifdef QUORVATH_CHECK_BOARD
    assert(head == list_->head);
    MoveNode* walked = head;
    for (MoveNode* n = head->next; n; n = n->next)
      if (n->score > walked->score) walked = n;
    assert(walked == nodes_[best]);  // the array walk finds the node a list walk finds
#endif
    if (best != first_) {
      MoveNode* chosen = nodes_[best];
      const int32_t score = chosen->score;
      Move* move = chosen->move;
      chosen->score = head->score;
      chosen->move = head->move;
      head->score = score;
      head->move = move;
      scores_[best] = scores_[first_];
    }
    ++first_;
    list_->best = nullptr;
    return list_->Pop();
  }

  Search& search_;
  MoveList* list_;
  int picks_ = 0;
  int first_ = 0, size_ = 0;
  int32_t scores_[kCapacity];
  MoveNode* nodes_[kCapacity];
};

// The counter may pass 2^31 in a long analysis: wrap it instead of
// overflowing a signed value.
inline void countNode(int32_t& nodes) { nodes = static_cast<int32_t>(static_cast<uint32_t>(nodes) + 1u); }

inline uint8_t otherColor(uint8_t color) { return color == BLACK ? WHITE : BLACK; }

#endif
