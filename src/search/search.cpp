// STUB: to be replaced.
#include "search.h"
Search* theSearch = nullptr;
Search::Search() : board(nullptr), gameMoves(nullptr) {}
Search::~Search() {}
void Search::newGame(BitBoard*) {}
void Search::makeMove(Move*, BitBoard*) {}
bool Search::takeback(BitBoard*) { return false; }
void Search::pushRepeat(uint32_t) {}
void Search::popRepeat() {}
int Search::countRepetitions(int) { return 0; }
void Search::playSideToMove(BitBoard*) {}
void Search::Go(Move*, BitBoard*) {}
int16_t Search::alfabeta(int16_t, int16_t, uint8_t, bool) { return 0; }
int16_t Search::quiesence(int16_t, int16_t) { return 0; }
bool Search::reportGameEnd(MoveList*, BitBoard*) { return false; }
Move* Search::selectMove(MoveList*) { return nullptr; }
bool Search::boundaryAbort() { return false; }
void Search::updatePV(Move*) {}
void Search::clearHistory() {}
int32_t Search::timeBudget() const { return 0; }
