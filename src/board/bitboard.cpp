// STUB: to be replaced.
#include "bitboard.h"
const Bitboard squareBit[65] = {};
const int rankOf[65] = {};
const int fileOf[65] = {};
BitBoard::BitBoard() {}
void BitBoard::printBits(Bitboard) {}
void BitBoard::initBoard() {}
void BitBoard::ClearBoard() {}
int8_t BitBoard::getSquare(int8_t) const { return 0; }
void BitBoard::setSquare(int8_t, int8_t) {}
void BitBoard::HashCode() {}
void BitBoard::UpdateHashPiece(int8_t, int8_t) {}
void BitBoard::UpdateHashCode(int8_t, int8_t, int8_t) {}
int BitBoard::countMaterial() { return 0; }
int BitBoard::findPiece(int, int8_t) const { return -1; }
int BitBoard::findPieceRow(char, int8_t) const { return -1; }
int BitBoard::findPieceFile(char, int8_t) const { return -1; }
void BitBoard::MakeMove(Move*) {}
void BitBoard::UnmakeMove(Move*) {}
void BitBoard::printASCII() {}
bool BitBoard::isConsistent() const { return true; }
bool BitBoard::samePosition(const BitBoard&) const { return true; }
