/*
 * Turns positions and moves into the numbers a Polyglot book stores, and book entries into bytes
 * and back. The key is computed afresh from the board at each call, by XOR of one random number
 * per feature present. Building a book and picking from it both use the same key and move code, so
 * a change to either makes existing books miss.
 */
#include "book/polyglot.h"

#include "board/bitboard.h"
#include "board/move.h"

namespace {

const int kCastleKeys = 768;
const int kEnPassantKeys = 772;
const int kWhiteToMoveKey = 780;

// The format counts kinds black pawn, white pawn, black knight, ... white king.
int kindOf(int8_t piece) {
  switch (piece) {
    case BPAWN: return 0;
    case WPAWN: return 1;
    case BKNIGHT: return 2;
    case WKNIGHT: return 3;
    case BBISHOP: return 4;
    case WBISHOP: return 5;
    case BROOK: return 6;
    case WROOK: return 7;
    case BQUEEN: return 8;
    case WQUEEN: return 9;
    case BKING: return 10;
    case WKING: return 11;
    default: return -1;
  }
}

// The en-passant file counts only when a pawn of the side to move stands
// beside the pawn that has just advanced two squares.
bool enPassantCapturable(const BitBoard& b) {
  // Squares run from 1 to 64, so the file tests stop a wrap: beside h4 (32), square 33 is a5. Pins
  // are not considered.
  const int8_t pawnSquare = b.enPassantSquare;
  if (pawnSquare < 1 || pawnSquare > 64) return false;
  const int8_t own = b.sideToMove == WHITE ? WPAWN : BPAWN;
  const int file = fileOf[pawnSquare];
  return (file > 1 && b.getSquare(int8_t(pawnSquare - 1)) == own) ||
         (file < 8 && b.getSquare(int8_t(pawnSquare + 1)) == own);
}

int promotionCode(int8_t piece) {
  switch (piece) {
    case WKNIGHT: case BKNIGHT: return 1;
    case WBISHOP: case BBISHOP: return 2;
    case WROOK: case BROOK: return 3;
    case WQUEEN: case BQUEEN: return 4;
    default: return 0;
  }
}

}  // namespace

uint64_t polyglotKey(const BitBoard& b) {
  uint64_t key = 0;
  for (int s = 1; s <= 64; ++s) {
    const int kind = kindOf(b.getSquare(int8_t(s)));
    // A white king on e1 takes number 64 * 11 + 8 * 0 + 4 = 708; the highest index here, 767, ends
    // just before the castling numbers.
    if (kind >= 0) key ^= polyglotRandom[64 * kind + 8 * (rankOf[s] - 1) + (fileOf[s] - 1)];
  }
  if (b.whiteShortCastle) key ^= polyglotRandom[kCastleKeys + 0];
  if (b.whiteLongCastle) key ^= polyglotRandom[kCastleKeys + 1];
  if (b.blackShortCastle) key ^= polyglotRandom[kCastleKeys + 2];
  if (b.blackLongCastle) key ^= polyglotRandom[kCastleKeys + 3];
  if (enPassantCapturable(b)) key ^= polyglotRandom[kEnPassantKeys + fileOf[b.enPassantSquare] - 1];
  if (b.sideToMove == WHITE) key ^= polyglotRandom[kWhiteToMoveKey];
  return key;
}

uint16_t polyglotMove(const Move& m) {
  int to = m.to;
  const bool king = m.piece == WKING || m.piece == BKING;
  // Only castling moves a king by two squares: e1-g1 (5 to 7) becomes 5 to 8, e1-c1 (5 to 3)
  // becomes 5 to 1.
  if (king && (m.to - m.from == 2 || m.from - m.to == 2)) to = m.to > m.from ? m.from + 3 : m.from - 4;
  const int toFile = fileOf[to] - 1, toRank = rankOf[to] - 1;
  const int fromFile = fileOf[m.from] - 1, fromRank = rankOf[m.from] - 1;
  return uint16_t(toFile | toRank << 3 | fromFile << 6 | fromRank << 9 | promotionCode(m.promotion) << 12);
}

void appendBookEntry(std::string& bytes, const BookEntry& e) {
  auto put = [&bytes](uint64_t value, int count) {
    // Shifting writes the highest byte first whatever the machine's byte order: weight 258 becomes
    // bytes 1, 2.
    for (int i = count - 1; i >= 0; --i) bytes.push_back(char((value >> (8 * i)) & 0xff));
  };
  put(e.key, 8);
  put(e.move, 2);
  put(e.weight, 2);
  put(e.learn, 4);
}

BookEntry bookEntryAt(const unsigned char* p) {
  // Each call advances p, so the reads must follow the order appendBookEntry writes; 16 bytes must
  // be readable.
  auto get = [&p](int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | *p++;
    return value;
  };
  BookEntry e;
  e.key = get(8);
  e.move = uint16_t(get(2));
  e.weight = uint16_t(get(2));
  e.learn = uint32_t(get(4));
  return e;
}
