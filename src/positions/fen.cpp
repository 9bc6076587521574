// Setting up a board from a FEN text, through the same reader as the files.
#include <cctype>
#include <string>

#include "board/bitboard.h"
#include "positions/chessreader.h"

namespace {

std::string trimmed(const char* fen) {
  std::string s(fen);
  size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  size_t last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

int fieldCount(const std::string& s) {
  int count = 0;
  bool inField = false;
  for (char c : s) {
    bool blank = isspace((unsigned char)c) != 0;
    if (!blank && !inField) ++count;
    inField = !blank;
  }
  return count;
}

}  // namespace

// Test positions are often written without the two clocks; those get a
// zero half-move clock and move 1 so the reader finds a complete record.
bool setupFromFen(BitBoard* target, const char* fen) {
  if (target == nullptr || fen == nullptr) return false;
  std::string text = trimmed(fen);
  if (fieldCount(text) == 4) text += " 0 1";
  ChessReader reader;
  if (!reader.openText(text.c_str(), FEN_FILE) || !reader.getNextPosition()) return false;
  reader.setupBoard(target);
  return true;
}
