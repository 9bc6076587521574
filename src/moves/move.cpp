// STUB: to be replaced.
#include "move.h"
#include <new>
Move::Move() {}
Move::Move(int8_t, int8_t, int8_t, int8_t, int8_t) {}
void Move::Clear() {}
char* Move::toCoordinates() const { return new char[6](); }
void* Move::operator new(std::size_t s) { return ::operator new(s); }
void Move::operator delete(void* p) noexcept { ::operator delete(p); }
