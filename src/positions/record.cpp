// Reading one FEN or EPD record, field by field, from the reader's stream.
// Every step consumes at least one character or stops at the end of the
// stream, so no input makes a caller loop.
#include <cstdint>
#include <cstring>

#include "board/bitboard.h"
#include "board/notation.h"
#include "positions/chessreader.h"

namespace {

// Squares beyond file h or below rank 1 are dropped rather than refused: the
// squares that fit are kept, as for a short rank.
// A field that runs on for more than kLongestField characters is refused, so
// an endless stream such as /dev/zero cannot keep the reader busy for ever.
const long kLongestField = 65536;

bool readPlacement(ChessReader& r) {
  memset(r.board + 1, 0, 64);
  int rank = 8, fileNo = 1;  // fileNo 9 means "past h", rank 0 "below 1"
  for (long n = 0; n < kLongestField; ++n) {
    int c = getc(r.file);
    if (c == EOF) return false;
    if (c == ' ') return true;
    if (c == '/') {
      fileNo = 1;
      if (rank > 0) --rank;
    } else if (c >= '1' && c <= '8') {
      fileNo += c - '0';
      if (fileNo > 9) fileNo = 9;
    } else if (int8_t piece = pieceFromLetter(static_cast<char>(c))) {
      if (rank >= 1 && fileNo <= 8) r.board[squareAt(fileNo, rank)] = piece;
      if (fileNo <= 8) ++fileNo;
    }
  }
  return false;
}

bool readSide(ChessReader& r) {
  int c = getc(r.file);
  if (c == 'w') r.whomToMove = WHITE;
  else if (c == 'b') r.whomToMove = BLACK;
  else return false;
  return true;
}

void skipOneSpace(FILE* f) {
  int c = getc(f);
  if (c != ' ' && c != EOF) ungetc(c, f);
}

bool readCastling(ChessReader& r) {
  r.whiteShortCastle = r.whiteLongCastle = r.blackShortCastle = r.blackLongCastle = 0;
  if (getc(r.file) != ' ') return false;
  for (;;) {
    int c = getc(r.file);
    switch (c) {
      case 'K': r.whiteShortCastle = 1; break;
      case 'Q': r.whiteLongCastle = 1; break;
      case 'k': r.blackShortCastle = 1; break;
      case 'q': r.blackLongCastle = 1; break;
      case ' ': return true;
      case '-': skipOneSpace(r.file); return true;
      default: return false;
    }
  }
}

// The field names the square passed over; the board wants the pawn's own
// square. A letter outside a-h or a rank other than 3 or 6 reads as none.
int8_t enPassantSquare(int letter, int digit) {
  const int8_t passed = squareFromName(static_cast<char>(letter), static_cast<char>(digit));
  if (!passed) return 0;
  if (digit == '3') return static_cast<int8_t>(passed + 8);
  if (digit == '6') return static_cast<int8_t>(passed - 8);
  return 0;
}

bool readEnPassant(ChessReader& r) {
  int letter = getc(r.file);
  if (letter == EOF) return false;
  if (letter == '-') {
    r.enPassant = 0;
    return true;
  }
  int digit = getc(r.file);
  if (digit == EOF) return false;
  r.enPassant = enPassantSquare(letter, digit);
  return true;
}

// Each character counts as its distance from '0', as a plain digit would.
// Unsigned arithmetic keeps an absurdly long field from overflowing; the end
// of the stream ends the number with the characters read so far.
// The clocks are kept within 0..kLargestClock so that counting moves on from
// them can never overflow.
const int32_t kLargestClock = 1000000;

int32_t readNumber(FILE* f, bool stopAtNewline) {
  uint32_t total = 0;
  for (long n = 0; n < kLongestField; ++n) {
    int c = getc(f);
    if (c == EOF || c == ' ' || (stopAtNewline && c == '\n')) break;
    total = total * 10u + (uint32_t)(c - '0');
  }
  int32_t value = (int32_t)total;
  return value < 0 ? 0 : value > kLargestClock ? kLargestClock : value;
}

void readOperations(ChessReader& r) {
  if (fgets(r.operations, sizeof r.operations, r.file) == nullptr) r.operations[0] = '\0';
}

}  // namespace

bool ChessReader::getNextPosition() {
  if (file == nullptr) return false;
  if (EndOfFile() && (fileType == FEN_FILE || fileType == EPD_FILE)) return false;
  if (!readPlacement(*this) || !readSide(*this) || !readCastling(*this) ||
      !readEnPassant(*this) || getc(file) != ' ')
    return false;
  if (fileType == FEN_FILE) {
    fifty = readNumber(file, false);
    moveNumber = readNumber(file, true);
  } else if (fileType == EPD_FILE) {
    readOperations(*this);
  }
  return true;
}
