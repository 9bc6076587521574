// Pieces shared by the capture and non-capture generators.
#ifndef QUORVATH_GENERATE_H
#define QUORVATH_GENERATE_H

#include "movelist.h"
#include "rays.h"
#include "sides.h"

// Where generated moves go. A scored sink gives each node its ordering
// score; the legal-move list throws those scores away, so it skips them.
struct MoveSink {
  MoveList* list;
  BitBoard* board;
  int ply;
  bool scored;

  void add(int from, int to, int8_t piece, int8_t promotion = 0, int8_t victim = 0) {
    Move* m = new Move(static_cast<int8_t>(from), static_cast<int8_t>(to), promotion, victim, piece);
    if (scored)
      list->Push(m, ply, board);
    else
      list->Push(m);
  }

  // Queen, rook, knight, bishop: the order promotions are pushed in.
  template <int Colour>
  void addPromotions(int from, int to) {
    using A = Army<Colour>;
    add(from, to, A::PAWN, A::QUEEN);
    add(from, to, A::PAWN, A::ROOK);
    add(from, to, A::PAWN, A::KNIGHT);
    add(from, to, A::PAWN, A::BISHOP);
  }
};

void generateCaptures(MoveSink& sink);
void generateNonCaptures(MoveSink& sink);

#endif
