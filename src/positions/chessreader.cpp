// The reader's life cycle: opening a position file or a text in memory,
// classifying it, the end-of-file state and copying a record onto a board.
#include "positions/chessreader.h"

#include <cctype>
#include <cstring>

#include "board/bitboard.h"
#include "board/regularfile.h"

namespace {

void closeSource(ChessReader& reader) {
  if (reader.file != nullptr) fclose(reader.file);
  reader.file = nullptr;
  delete[] reader.text;
  reader.text = nullptr;
}

// Only the last three letters count, so "pos.fen" and "posfen" are both FEN.
void classify(ChessReader& reader, const char* name) {
  const char* tail = name + strlen(name) - 3;
  if (strcmp(tail, "epd") == 0) reader.fileType = EPD_FILE;
  else if (strcmp(tail, "fen") == 0) reader.fileType = FEN_FILE;
  else if (strcmp(tail, "pgn") == 0) reader.fileType = PGN_FILE;
}

}  // namespace

ChessReader::ChessReader()
    : file(nullptr), board{}, enPassant(0), whiteShortCastle(0), whiteLongCastle(0),
      blackShortCastle(0), blackLongCastle(0), whomToMove(BLACK), fifty(0), moveNumber(0),
      operations{}, fileType(OTHER_FILE), text(nullptr) {}

ChessReader::~ChessReader() { closeSource(*this); }

bool ChessReader::openFile(char* name) {
  closeSource(*this);
  if (name == nullptr) return false;
  // Position files are only ever read, never created or changed; a FIFO or
  // a device would block the input thread or never end.
  file = openRegularFile(name);
  if (file == nullptr) return false;
  for (char* c = name; *c != '\0'; ++c) *c = (char)tolower((unsigned char)*c);
  if (strlen(name) < 3) return false;
  classify(*this, name);
  return true;
}

bool ChessReader::openText(const char* source, FileType type) {
  closeSource(*this);
  if (source == nullptr) return false;
  // The stream reads a copy, so the caller's text may go away meanwhile.
  size_t length = strlen(source);
  text = new char[length + 1];
  memcpy(text, source, length + 1);
  file = fmemopen(text, length, "r");
  if (file == nullptr) {
    closeSource(*this);
    return false;
  }
  fileType = type;
  return true;
}

// A read error counts as the end: a directory opens for reading on Linux but
// every read fails, and a caller walking records until the end must stop.
bool ChessReader::EndOfFile() const {
  return file == nullptr || feof(file) != 0 || ferror(file) != 0;
}

void ChessReader::setupBoard(BitBoard* target) const {
  target->ClearBoard();
  for (int s = 1; s <= 64; ++s) target->setSquare((int8_t)s, getSquare(s));
  target->sideToMove = getWhomToMove();
  target->whiteLongCastle = getWhiteLongCastle();
  target->whiteShortCastle = getWhiteShortCastle();
  target->blackLongCastle = getBlackLongCastle();
  target->blackShortCastle = getBlackShortCastle();
  target->fiftyCounter = getFifty();
  target->enPassantSquare = getEnPassant();
  target->HashCode();
  target->countMaterial();
  target->dropImpossibleEnPassant();
  target->dropImpossibleCastling();
}
