// STUB: to be replaced.
#include "movelist.h"
#include <new>
void* MoveNode::operator new(std::size_t s) { return ::operator new(s); }
void MoveNode::operator delete(void* p) noexcept { ::operator delete(p); }
void* MoveList::operator new(std::size_t s) { return ::operator new(s); }
void MoveList::operator delete(void* p) noexcept { ::operator delete(p); }
MoveList::~MoveList() {}
void MoveList::Push(Move*) {}
void MoveList::Push(Move*, int, BitBoard*) {}
Move* MoveList::Pop() { return nullptr; }
