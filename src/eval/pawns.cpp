// Pawn structure: free files, centre pawns, doubled and isolated pawns and
// pawn placement, cached by pawn key because the pawns change seldom.
#include "board/inputthread.h"
#include "board/evaltables.h"
#include "eval/evalterms.h"
#include "eval/evaluate.h"
#include "board/hash.h"

namespace {
const unsigned kCentreFiles = 0x18;  // d and e

// The weights of the pawn terms. A free file (no enemy pawn on it or beside
// it) counts twice in the endgame.
const int kFreeCentreFile = 40;
const int kFreeOtherFile = 50;
const int kCentrePawnFile = 15;
const int kDoubledPawn = 15;
const int kIsolatedPawn = 15;

// One side's per-file terms; an enemy pawn on the file or beside it (even
// behind) spoils the free-file bonus. A file of n pawns costs kDoubledPawn
// for each beyond the first, so the files' sum is kDoubledPawn for every file
// less the pawns.
int fileTerms(unsigned own, unsigned enemy, Bitboard pawns, int endgame) {
  const unsigned free = own & ~withNeighbours(enemy);
  return (kFreeCentreFile + kFreeCentreFile * endgame) * __builtin_popcount(free & kCentreFiles) +
         (kFreeOtherFile + kFreeOtherFile * endgame) * __builtin_popcount(free & ~kCentreFiles) +
         kCentrePawnFile * __builtin_popcount(own & kCentreFiles) +
         kDoubledPawn * (__builtin_popcount(own) - BitBoard::popCount(pawns));
}

template <typename T>
int placement(Bitboard pawns, const SquareTable<T>& table) {
  int sum = 0;
  for (; pawns; pawns &= pawns - 1) sum += table[lowSquare(pawns)];
  return sum;
}
}  // namespace

int pawnStructure(const BitBoard* board, bool endgame, uint8_t* whiteFiles, uint8_t* blackFiles) {
  const BitBoard& b = *board;
  const uint8_t white = filesOf(b.whitePawns);
  const uint8_t black = filesOf(b.blackPawns);
  int d = fileTerms(white, black, b.whitePawns, endgame);
  d += endgame ? placement(b.whitePawns, whitePawnEndgameTable)
               : placement(b.whitePawns, whitePawnTable);
  d -= fileTerms(black, white, b.blackPawns, endgame);
  d -= endgame ? placement(b.blackPawns, blackPawnEndgameTable)
               : placement(b.blackPawns, blackPawnTable);
  d += kIsolatedPawn * (b.isolatedFiles[black] - b.isolatedFiles[white]);
  *whiteFiles = white;
  *blackFiles = black;
  return d;
}

// Always replace: the newest structure is the likeliest to come back. The
// phase is not part of the key, so a stored score keeps the phase it was
// computed in.
bool storedPawnTerm(const BitBoard& b, int& term) {
  if (onInputThread || !theHash || !theHash->pawnTable) return false;
  const PawnEntry entry = theHash->pawnTable[b.pawnHashKey & static_cast<uint32_t>(theHash->mask)].load();
  term = entry.score;
  return entry.key == b.pawnHashKey;
}

int pawnTerm(const BitBoard& b, bool endgame) {
  if (onInputThread || !theHash || !theHash->pawnTable) {
    uint8_t whiteFiles, blackFiles;
    return pawnStructure(&b, endgame, &whiteFiles, &blackFiles);
  }
  PawnSlot& slot = theHash->pawnTable[b.pawnHashKey & static_cast<uint32_t>(theHash->mask)];
  PawnEntry entry = slot.load();
  if (entry.key == b.pawnHashKey) return entry.score;
  const int d = pawnStructure(&b, endgame, &entry.whiteFiles, &entry.blackFiles);
  entry.score = static_cast<int16_t>(d);
  entry.key = b.pawnHashKey;
  slot.store(entry);
  return d;
}
