// Console printouts of a board with its summaries, and of a single bitboard.
#include <cstdio>

#include "bitboard.h"

namespace {

// Each line is flushed on its own so it interleaves correctly with the
// protocol output of the other thread.
void flushLine() {
  std::putchar('\n');
  std::fflush(stdout);
}

const char* const kSeparator = "-------------------------\n";

// The first bitboard holding the square names it; an occupied square in none
// of them prints nothing.
const char* cellText(const BitBoard& b, int s) {
  const Bitboard bit = squareBit[s];
  if (!((b.whitePieces | b.blackPieces) & bit)) return "  |";
  const struct {
    Bitboard set;
    const char* text;
  } cells[12] = {{b.whiteKnights, "WN|"}, {b.whiteKing, "WK|"},    {b.whitePawns, "WP|"},
                 {b.whiteRooks, "WR|"},   {b.whiteBishops, "WB|"}, {b.whiteQueens, "WQ|"},
                 {b.blackKnights, "BN|"}, {b.blackKing, "BK|"},    {b.blackPawns, "BP|"},
                 {b.blackRooks, "BR|"},   {b.blackBishops, "BB|"}, {b.blackQueens, "BQ|"}};
  for (const auto& cell : cells)
    if (cell.set & bit) return cell.text;
  return "";
}

}  // namespace

void BitBoard::printASCII() {
  std::printf("Hashvalue: %u", (unsigned)hashKey);
  flushLine();
  std::printf("Material: %d", (int)material);
  flushLine();
  std::printf("Eval: %d", (int)(int16_t)Evaluate(-30000, 30000));
  flushLine();
  std::printf("Numpieces: %d", numPieces);
  flushLine();
  std::printf("Total pieces :%d", totalPieces);
  flushLine();
  std::printf("W pieces :%d", whitePieceCount);
  flushLine();
  std::printf("B pieces :%d", blackPieceCount);
  flushLine();
  std::printf("WKing: %d, BKing:%d", (int)whiteKingSquare, (int)blackKingSquare);
  flushLine();

  std::fputs(kSeparator, stdout);
  for (int rank = 8; rank >= 1; --rank) {
    std::putchar('|');
    for (int file = 1; file <= 8; ++file) std::fputs(cellText(*this, (rank - 1) * 8 + file), stdout);
    std::putchar('\n');
    std::fputs(kSeparator, stdout);
  }
  std::fflush(stdout);
}

void BitBoard::printBits(Bitboard b) {
  for (int rank = 8; rank >= 1; --rank) {
    for (int file = 1; file <= 8; ++file) std::putchar(bitAt(b, (int8_t)((rank - 1) * 8 + file)) ? '1' : '0');
    flushLine();
  }
}
