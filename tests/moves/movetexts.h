// Helpers for move-generation tests: boards from FEN text and move lists as
// readable text.
#ifndef QUORVATH_TESTS_MOVETEXTS_H
#define QUORVATH_TESTS_MOVETEXTS_H

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "moves/movelist.h"
#include "positions/chessreader.h"

inline std::unique_ptr<BitBoard> fenBoard(const char* fen) {
  auto board = std::make_unique<BitBoard>();
  board->HashCode();
  if (!setupFromFen(board.get(), fen)) return nullptr;
  return board;
}

inline std::string textOf(const Move* m) {
  return m->toCoordinates();
}

// The moves from the head of the list, that is, last pushed first.
inline std::vector<std::string> headOrder(const MoveList* list) {
  std::vector<std::string> texts;
  for (const MoveNode* n = list->head; n; n = n->next) texts.push_back(textOf(n->move));
  return texts;
}

// The moves in the order the generator pushed them, joined by blanks.
inline std::string pushOrder(const MoveList* list) {
  std::vector<std::string> texts = headOrder(list);
  std::reverse(texts.begin(), texts.end());
  std::string joined;
  for (const std::string& t : texts) joined += (joined.empty() ? "" : " ") + t;
  return joined;
}

inline bool holds(const MoveList* list, const std::string& text) {
  std::vector<std::string> texts = headOrder(list);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

#endif
