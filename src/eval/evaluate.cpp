// STUB: to be replaced.
#include "bitboard.h"
#include "evaluate.h"
thread_local bool evalBypassPawnTable = false;
int BitBoard::Evaluate(short, short) { return 0; }
int pawnStructure(const BitBoard*, bool, uint8_t*, uint8_t*) { return 0; }
