// Reads FEN and EPD records from a text file one at a time.
#ifndef QUORVATH_CHESSREADER_H
#define QUORVATH_CHESSREADER_H

#include <cstdint>
#include <cstdio>
#include <string>

class BitBoard;

// What a file holds, judged by its name's ending: it decides what follows the
// first four fields of a record (the two counters, the operations or nothing).
enum FileType : int32_t { OTHER_FILE = 0, PGN_FILE = 1, FEN_FILE = 2, EPD_FILE = 3 };

class ChessReader {
 public:
  FILE* file;
  int8_t board[65];
  int8_t enPassant;
  uint8_t whiteShortCastle, whiteLongCastle, blackShortCastle, blackLongCastle;
  uint8_t whomToMove;
  int32_t fifty;
  int32_t moveNumber;
  char operations[1024];
  FileType fileType;
  // Private copy of the text behind an openText stream; freed on close.
  char* text;

  ChessReader();
  ~ChessReader();
  ChessReader(const ChessReader&) = delete;
  ChessReader& operator=(const ChessReader&) = delete;

  // Opens a regular file and tells its kind by the name's ending. Once the
  // file is open the caller's name is lower-cased in place, so the texts
  // "load" and "test" print after that show the name lower-cased.
  bool openFile(char* name);
  // Reads records from a text in memory instead of a file (fileType given).
  bool openText(const char* text, FileType type);
  bool getNextPosition();
  int8_t getSquare(int square) const { return (square >= 0 && square <= 64) ? board[square] : 0; }
  uint8_t getWhiteShortCastle() const { return whiteShortCastle; }
  uint8_t getWhiteLongCastle() const { return whiteLongCastle; }
  uint8_t getBlackShortCastle() const { return blackShortCastle; }
  uint8_t getBlackLongCastle() const { return blackLongCastle; }
  int getFifty() const { return fifty; }
  int8_t getEnPassant() const { return enPassant; }
  uint8_t getWhomToMove() const { return whomToMove; }
  bool EndOfFile() const;
  char* getBestMove();
  char* getId();
  // "Position loaded", with ": " and the record's id when it has one.
  std::string loadedText();
  // The refusals of "load" and "test" for a file of that name, newline
  // included.
  static std::string cannotOpenText(const char* name);
  static std::string corruptText(const char* name);
  static int textFind(const char* text, const char* pattern);

  // Puts the last record read on a board: ClearBoard, the squares, side,
  // castling, clock and en passant, then HashCode and countMaterial; an
  // en-passant square the board contradicts is dropped.
  void setupBoard(BitBoard* target) const;
};

// Sets up a board from the first four (or six) fields of a FEN text, through
// ChessReader. False when the text is malformed.
bool setupFromFen(BitBoard* target, const char* fen);

#endif
