#include "movelist.h"

#include "bitboard.h"
#include "pool.h"
#include "search.h"

void* MoveNode::operator new(std::size_t size) { return FixedPool<sizeof(MoveNode)>::allocate(size); }

void MoveNode::operator delete(void* p) noexcept { FixedPool<sizeof(MoveNode)>::release(p); }

void* MoveList::operator new(std::size_t size) { return FixedPool<sizeof(MoveList)>::allocate(size); }

void MoveList::operator delete(void* p) noexcept { FixedPool<sizeof(MoveList)>::release(p); }

MoveList::~MoveList() {
  MoveNode* node = head;
  while (node) {
    MoveNode* next = node->next;
    delete node->move;
    delete node;
    node = next;
  }
}

void MoveList::Push(Move* move) {
  MoveNode* node = new MoveNode;
  node->score = 0;
  node->move = move;
  node->next = head;
  head = node;
  ++count;
}

thread_local bool pushIgnoresOrderingTables = false;

namespace {
// Value of whatever stands on the square, looked up in the same order as
// the board's own square query so that an inconsistent board scores alike.
int victimValue(const BitBoard* board, Bitboard bit) {
  if (board->whitePieces & bit) {
    if (board->whiteKnights & bit) return board->pieceValue[WKNIGHT];
    if (board->whiteKing & bit) return board->pieceValue[WKING];
    if (board->whitePawns & bit) return board->pieceValue[WPAWN];
    if (board->whiteRooks & bit) return board->pieceValue[WROOK];
    if (board->whiteBishops & bit) return board->pieceValue[WBISHOP];
    if (board->whiteQueens & bit) return board->pieceValue[WQUEEN];
    return 0;
  }
  if (board->blackKnights & bit) return board->pieceValue[BKNIGHT];
  if (board->blackKing & bit) return board->pieceValue[BKING];
  if (board->blackPawns & bit) return board->pieceValue[BPAWN];
  if (board->blackRooks & bit) return board->pieceValue[BROOK];
  if (board->blackBishops & bit) return board->pieceValue[BBISHOP];
  if (board->blackQueens & bit) return board->pieceValue[BQUEEN];
  return 0;
}

int absolute(int v) { return v < 0 ? -v : v; }

// The search's ordering tables; before a Search exists they all count as 0,
// and no real move has from and to 0, so only the capture term remains.
int tableBonus(const Move* move, int ply) {
  const Search* s = theSearch;
  if (!s || pushIgnoresOrderingTables) return 0;
  int from = move->from, to = move->to;
  int score = s->history[from][to];
  if (s->killer1From[ply] == from && s->killer1To[ply] == to) score += 1500;
  if (s->killer2From[ply] == from && s->killer2To[ply] == to) score += 1500;
  if (s->killer3From[ply] == from && s->killer3To[ply] == to) score += 1500;
  if (s->hashMoveFrom == from && s->hashMoveTo == to) score += 100000;
  if (s->iidMoveFrom == from && s->iidMoveTo == to) score += 1300;
  return score;
}
}  // namespace

void MoveList::Push(Move* move, int ply, BitBoard* board) {
  Push(move);
  int score = tableBonus(move, ply);
  Bitboard bit = squareBit[static_cast<uint8_t>(move->to)];
  if ((board->whitePieces | board->blackPieces) & bit) {
    score += 10 * absolute(victimValue(board, bit)) - absolute(board->pieceValue[move->piece]);
  }
  head->score = score;
}

Move* MoveList::Pop() {
  if (count <= 0 || !head) return nullptr;
  MoveNode* node = head;
  Move* move = node->move;
  head = node->next;
  delete node;
  --count;
  return move;
}
