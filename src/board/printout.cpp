// Console printouts of a board with its summaries, and of a single bitboard.
#include <string>

#include "board/bitboard.h"
#include "board/output.h"

namespace {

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

// The whole board goes out in one write, so no line of the other thread
// lands inside it.
void BitBoard::printASCII(int eval) const {
  std::string text;
  out::appendf(text, "Hashvalue: %u\n", (unsigned)hashKey);
  out::appendf(text, "Material: %d\n", (int)material);
  out::appendf(text, "Eval: %d\n", (int)(int16_t)eval);
  out::appendf(text, "Numpieces: %d\n", numPieces);
  out::appendf(text, "Total pieces :%d\n", totalPieces);
  out::appendf(text, "W pieces :%d\n", whitePieceCount);
  out::appendf(text, "B pieces :%d\n", blackPieceCount);
  out::appendf(text, "WKing: %d, BKing:%d\n", (int)whiteKingSquare, (int)blackKingSquare);

  text += kSeparator;
  for (int rank = 8; rank >= 1; --rank) {
    text += '|';
    for (int file = 1; file <= 8; ++file) text += cellText(*this, squareAt(file, rank));
    text += '\n';
    text += kSeparator;
  }
  out::write(text);
}

void BitBoard::printBits(Bitboard b) {
  std::string text;
  for (int rank = 8; rank >= 1; --rank) {
    for (int file = 1; file <= 8; ++file) text += bitAt(b, squareAt(file, rank)) ? '1' : '0';
    text += '\n';
  }
  out::write(text);
}
