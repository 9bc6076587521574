// The one set of bit and square helpers: squares run 1 (a1) to 64 (h8), bit
// square-1 stands for a square, 0 means "no square".
#ifndef QUORVATH_BITS_H
#define QUORVATH_BITS_H

#include <cstdint>

typedef uint64_t Bitboard;

constexpr Bitboard bitOf(int square) { return Bitboard(1) << (square - 1); }

// Square of the lowest set bit; order-free loops use it instead of lsb.
inline int lowSquare(Bitboard set) { return __builtin_ctzll(set) + 1; }

inline bool onBoard(int square) { return square >= 1 && square <= 64; }

inline constexpr Bitboard kFileA = 0x0101010101010101ULL;
inline constexpr Bitboard kFileH = 0x8080808080808080ULL;

#endif
