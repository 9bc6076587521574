/*
 * Splits a FEN off a list of words, checks it strictly, and writes a board back out as one.
 * fenWordCount says how many leading words belong to the FEN, strictFenFault returns the first
 * fault in such fields as a message, or an empty string, and fenMoveNumber relies on that check
 * having passed, as it converts the sixth field untested. fenOfBoard goes the other way and shares
 * no state with them.
 */
#include "positions/fenstrict.h"

#include <algorithm>
#include <cstdlib>

#include "board/notation.h"

namespace {

const char kPieceLetters[] = "pnbrqkPNBRQK";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The empty test is needed because all_of is true for an empty range.
bool allDigits(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), isDigit);
}

std::string placementFault(const std::string& placement) {
  int rank = 8, squares = 0;
  for (char c : placement) {
    if (c == '/') {
      // Stopping here keeps rank and squares at the faulty rank for the messages below:
      // "8/7/8/8/8/8/8/8" stops at the second slash with rank 7 and 7 squares. A slash after rank
      // 1 means a ninth rank, which the count below reports.
      if (squares != 8 || rank == 1) break;
      --rank;
      squares = 0;
    } else if (c >= '1' && c <= '8') {
      squares += c - '0';
    } else if (std::string(kPieceLetters).find(c) != std::string::npos) {
      ++squares;
    } else {
      return std::string("'") + c + "' in the placement";
    }
    if (squares > 8) return "rank " + std::to_string(rank) + " is longer than eight squares";
  }
  // Counted over the whole text, since the loop may have stopped early.
  const long ranks = 1 + std::count(placement.begin(), placement.end(), '/');
  if (ranks != 8) return std::to_string(ranks) + " ranks, not eight";
  if (squares != 8) return "rank " + std::to_string(rank) + " is shorter than eight squares";
  return "";
}

std::string castlingFault(const std::string& castling) {
  if (castling == "-") return "";
  for (size_t i = 0; i < castling.size(); ++i) {
    // find gives the first occurrence, so a repeated letter fails: in "KQK" the last K is at 2 but
    // found at 0.
    if (std::string("KQkq").find(castling[i]) == std::string::npos || castling.find(castling[i]) != i)
      return "castling must be - or letters of KQkq, each once";
  }
  return "";
}

}  // namespace

std::size_t fenWordCount(const std::vector<std::string>& words) {
  std::size_t n = std::min<std::size_t>(words.size(), 4);
  // Signed words are taken in so that a counter such as "-1" reaches strictFenFault and is refused
  // there.
  while (n < words.size() && n < 6 &&
         (isDigit(words[n][0]) || words[n][0] == '-' || words[n][0] == '+'))
    ++n;
  return n;
}

std::string strictFenFault(const std::vector<std::string>& fields) {
  if (fields.size() < 4) return "fewer than four fields";
  if (fields.size() > 6) return "more than six fields";
  std::string fault = placementFault(fields[0]);
  if (!fault.empty()) return fault;
  const std::string& side = fields[1];
  if (side != "w" && side != "b") return "the side to move must be w or b";
  fault = castlingFault(fields[2]);
  if (!fault.empty()) return fault;
  const std::string& passed = fields[3];
  // Depends on the side, so the side must have been checked first.
  const char behindPawn = side == "w" ? '6' : '3';
  if (passed != "-" && (passed.size() != 2 || !fileFromLetter(passed[0]) || passed[1] != behindPawn))
    return std::string("en passant must be - or a square on rank ") + behindPawn;
  if (fields.size() == 5) return "one move counter without the other";
  for (size_t i = 4; i < fields.size(); ++i)
    if (!allDigits(fields[i])) return "the move counters must be whole numbers from 0";
  return "";
}

int fenMoveNumber(const std::vector<std::string>& fields) {
  if (fields.size() < 6) return 1;
  // The reader keeps its clocks to seven digits too.
  const std::string& number = fields[5];
  // The length test comes first so that atoi never sees a number too large for int; a move number
  // of 0 becomes 1.
  return number.size() > 7 ? 1000000 : std::max(1, std::atoi(number.c_str()));
}

std::string fenOfBoard(const BitBoard& board, int moveNumber) {
  std::string fen;
  for (int rank = 8; rank >= 1; --rank) {
    int empty = 0;
    for (int file = 1; file <= 8; ++file) {
      const int8_t piece = board.getSquare(static_cast<int8_t>(squareAt(file, rank)));
      if (piece == EMPTY) {
        ++empty;
        continue;
      }
      if (empty) fen += static_cast<char>('0' + empty);
      empty = 0;
      // Indexed by piece code, black's being white's plus 7: K is at 1 and k at 8.
      fen += "?KQRNBP?kqrnbp"[piece];
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (rank > 1) fen += '/';
  }
  fen += board.sideToMove == WHITE ? " w " : " b ";
  const std::string castling = std::string(board.whiteShortCastle ? "K" : "") + (board.whiteLongCastle ? "Q" : "") +
                               (board.blackShortCastle ? "k" : "") + (board.blackLongCastle ? "q" : "");
  fen += castling.empty() ? "-" : castling;
  fen += ' ';
  if (board.enPassantSquare) {
    // The board keeps the square of the pawn that moved; FEN names the one it passed.
    const int passed = board.enPassantSquare + (board.sideToMove == WHITE ? 8 : -8);
    char name[3] = {0, 0, 0};
    writeSquareName(passed, name);
    fen += name;
  } else {
    fen += '-';
  }
  return fen + " " + std::to_string(board.fiftyCounter) + " " + std::to_string(moveNumber);
}
