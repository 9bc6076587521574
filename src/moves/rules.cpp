// STUB: to be replaced.
#include "rules.h"
bool attacked(BitBoard*, char, char) { return false; }
Bitboard attackedBy(BitBoard*, char, char) { return 0; }
MoveList* genCaps(BitBoard*, int) { return new MoveList(); }
MoveList* genNonCaps(BitBoard*, int) { return new MoveList(); }
MoveList* getLegalMoves(BitBoard*) { return new MoveList(); }
MoveList* genEscapes(BitBoard*) { return new MoveList(); }
