// STUB: to be replaced.
#include "chessreader.h"
#include "search.h"
ChessReader::ChessReader() : file(nullptr) {}
ChessReader::~ChessReader() {}
bool ChessReader::openFile(char*) { return false; }
bool ChessReader::openText(const char*, int) { return false; }
bool ChessReader::getNextPosition() { return false; }
bool ChessReader::EndOfFile() const { return true; }
char* ChessReader::getBestMove() { return nullptr; }
char* ChessReader::getId() { return nullptr; }
int ChessReader::textFind(const char*, const char*) { return -1; }
void ChessReader::setupBoard(BitBoard*) const {}
bool setupFromFen(BitBoard*, const char*) { return false; }
void Search::load(char*, BitBoard*) {}
