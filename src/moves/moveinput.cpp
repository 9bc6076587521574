// Move words matched against a board's legal moves: castling words,
// coordinate notation and a short algebraic notation.
#include "moves/moveinput.h"

#include <cstring>
#include <vector>

#include "board/notation.h"
#include "moves/rules.h"

namespace {

void replaceCastling(char* text, uint8_t side) {
  if (!std::strcmp(text, "0-0") || !std::strcmp(text, "o-o") || !std::strcmp(text, "O-O"))
    std::strcpy(text, side == WHITE ? "e1g1" : "e8g8");
  if (!std::strcmp(text, "0-0-0") || !std::strcmp(text, "o-o-o") || !std::strcmp(text, "O-O-O"))
    std::strcpy(text, side == WHITE ? "e1c1" : "e8c8");
}

// Takes the first node's move satisfying the test out of the list; the list
// still owns the others.
template <class Test>
Move* takeFirst(MoveList* list, Test matches) {
  for (MoveNode* node = list->head; node; node = node->next) {
    if (node->move && matches(*node->move)) {
      Move* move = node->move;
      node->move = nullptr;
      return move;
    }
  }
  return nullptr;
}

// What the short notation names: where the move goes and where it may start.
struct ShortMove {
  int destination = 0;
  std::vector<int> origins;
};

// Candidates and destination of a text starting with a file letter or "P".
bool parsePawnForm(const char* t, const BitBoard& b, int8_t pawn, bool everyPawn, ShortMove& out) {
  const char* file = t[0] == 'P' ? t + 1 : t;
  if (!fileFromLetter(file[0])) return false;
  const char* dest;
  if (rankFromDigit(file[1])) {
    dest = file;
  } else if (file[1] == 'x' && squareFromString(file + 2)) {
    dest = file + 2;
  } else {
    return false;
  }
  out.destination = squareFromString(dest);
  if (!everyPawn) {
    out.origins.push_back(b.findPieceFile(file[0], pawn));
    return true;
  }
  for (int s = fileFromLetter(file[0]); s <= 64; s += 8)
    if (b.getSquare(int8_t(s)) == pawn) out.origins.push_back(s);
  return true;
}

// Candidates and destination of a text starting with K, Q, R, B or N.
bool parsePieceForm(const char* t, const BitBoard& b, int8_t piece, ShortMove& out) {
  const char* rest = t + 1;
  bool everyPiece = false;
  if (rest[0] == 'x' && squareFromString(rest + 1)) {  // Nxe5
    out.destination = squareFromString(rest + 1);
    everyPiece = true;
  } else if (squareFromString(rest)) {
    char after = rest[2];
    if (after == '\0' || after == '+' || after == '#') {  // Nf3, Qh5+
      out.destination = squareFromString(rest);
      everyPiece = true;
    } else if (squareFromString(rest + 2)) {  // Ng1f3
      out.destination = squareFromString(rest + 2);
      out.origins.push_back(squareFromString(rest));
    } else if (after == 'x' && squareFromString(rest + 3)) {  // Ng1xf3
      out.destination = squareFromString(rest + 3);
      out.origins.push_back(squareFromString(rest));
    } else {
      return false;
    }
  } else if (fileFromLetter(rest[0]) || rankFromDigit(rest[0])) {  // Nbd2, Nbxd2, R1d1, R1xd1
    const char* dest = rest[1] == 'x' ? rest + 2 : rest + 1;
    if (!squareFromString(dest)) return false;
    out.destination = squareFromString(dest);
    out.origins.push_back(fileFromLetter(rest[0]) ? b.findPieceFile(rest[0], piece)
                                          : b.findPieceRow(rest[0], piece));
  } else {
    return false;
  }
  if (everyPiece) {
    for (int s = b.findPiece(1, piece); s != -1; s = b.findPiece(s + 1, piece))
      out.origins.push_back(s);
  }
  return true;
}

bool parseShort(const char* t, const BitBoard& b, bool everyPawn, ShortMove& out) {
  if (t[0] == 'P' || fileFromLetter(t[0])) return parsePawnForm(t, b, pieceOfSide(WPAWN, b.sideToMove), everyPawn, out);
  // "P" took the branch above, so this is a piece letter or nothing.
  const int8_t piece = whitePieceFromLetter(t[0]);
  if (piece == EMPTY) return false;
  return parsePieceForm(t, b, pieceOfSide(piece, b.sideToMove), out);
}

bool sameText(const Move& m, const char* text) {
  return m.toCoordinates() == text;
}

}  // namespace

Move* findMove(char* text, BitBoard* board, char promotion, bool everyPawnOfFile) {
  replaceCastling(text, board->sideToMove);
  std::size_t length = std::strlen(text);
  bool coordinates = length >= 4 && whitePieceFromLetter(text[0]) == EMPTY && text[1] != 'x';
  auto promotesAsAsked = [promotion](const Move& m) {
    return promotion == 0 || promotionLetter(m.promotion) == promotion;
  };

  MoveList* legal = getLegalMoves(board);
  Move* chosen = nullptr;
  if (coordinates) {
    chosen = takeFirst(legal, [&](const Move& m) { return sameText(m, text) && promotesAsAsked(m); });
  } else {
    ShortMove wanted;
    if (parseShort(text, *board, everyPawnOfFile, wanted)) {
      for (int origin : wanted.origins) {
        if (origin == -1) break;
        chosen = takeFirst(legal, [&](const Move& m) {
          return m.from == origin && m.to == wanted.destination && promotesAsAsked(m);
        });
        if (chosen) break;
      }
    }
  }
  delete legal;
  return chosen;
}

