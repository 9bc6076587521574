// A search's move-ordering tables, on their own so that move scoring, the
// one reader outside the search, needs no more of the search than these.
// Every generator that scores takes them as a parameter: null outside a
// search.
#ifndef QUORVATH_ORDERINGTABLES_H
#define QUORVATH_ORDERINGTABLES_H

#include <cstdint>

// The plies of a search line that have killer and PV slots: 0 to 31.
constexpr int kMaxPly = 32;

// Written by their search: the last three moves that were best at each ply
// (killers), the current node's hash move and reduced-depth move (0 for
// none), and a counter per (from, to) of moves that raised alpha.
struct OrderingTables {
  int8_t killer1From[kMaxPly] = {}, killer1To[kMaxPly] = {};
  int8_t killer2From[kMaxPly] = {}, killer2To[kMaxPly] = {};
  int8_t killer3From[kMaxPly] = {}, killer3To[kMaxPly] = {};
  int8_t hashMoveFrom = 0, hashMoveTo = 0;
  int8_t iidMoveFrom = 0, iidMoveTo = 0;
  // Cleared by Search::clearHistory.
  int32_t history[120][120];
};

#endif
