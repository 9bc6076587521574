// The Polyglot opening-book format, so that books made by other tools work
// here and ours work there: its own 64-bit position key (separate from the
// engine's keys), its move coding and its 16-byte big-endian entries.
#ifndef QUORVATH_POLYGLOT_H
#define QUORVATH_POLYGLOT_H

#include <cstddef>
#include <cstdint>
#include <string>

class BitBoard;
class Move;

// The format's 781 random numbers, in its order (polyglotkeys.cpp).
extern const uint64_t polyglotRandom[781];

struct BookEntry {
  uint64_t key;
  uint16_t move;
  uint16_t weight;
  uint32_t learn;
};

constexpr std::size_t kBookEntryBytes = 16;

uint64_t polyglotKey(const BitBoard& board);

// The format's code of one of the engine's moves: to-file, to-rank,
// from-file, from-rank and promotion piece in 3 bits each, lowest first;
// castling is coded as the king taking its own rook.
uint16_t polyglotMove(const Move& move);

void appendBookEntry(std::string& bytes, const BookEntry& entry);
BookEntry bookEntryAt(const unsigned char* bytes);

#endif
