// A node's generated moves as packed records (Move::packed) beside their
// ordering scores, in the order they were pushed: the move a list would hold
// at its head is the last one. The search keeps one per ply and makes a full
// Move only of the move it picks.
#ifndef QUORVATH_SCOREDMOVES_H
#define QUORVATH_SCOREDMOVES_H

#include <climits>
#include <cstdint>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

struct ScoredMoves {
  // Room for every move of any set-up position, as for the flat sinks.
  static constexpr int kCapacity = 1024;
  // Below every score: the slots past the end up to a whole group of four,
  // which the pick compares four at a time.
  static constexpr int32_t kTaken = INT32_MIN;

  alignas(16) int32_t scores[kCapacity + 4];
  uint64_t moves[kCapacity];
  int count = 0;
  // The slot a best-first pick takes first (the highest score, the latest
  // pushed on ties), -1 when the list is empty.
  int best = -1;

  // The plain way: the last of the first n slots with the highest score.
  int walkedBest(int n) const {
    int b = 0;
    for (int i = 1; i < n; ++i)
      if (scores[i] >= scores[b]) b = i;
    return b;
  }

#if defined(__SSE2__)
  // The same slot for n > 0, the slots from n to the end of its group of
  // four holding kTaken: the maximum over the groups, then the last group
  // with a slot equal to it.
  int lastBest(int n) const {
    // Most lists fit one group: no walk over the groups.
    if (n <= 4) {
      const __m128i first = group(0);
      const int equal = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(first, widest(first))));
      return 31 - __builtin_clz(static_cast<unsigned>(equal));
    }
    const int end = (n + 3) & ~3;
    __m128i top = group(0);
    for (int g = 4; g < end; g += 4) top = larger(top, group(g));
    top = widest(top);
    for (int g = end - 4;; g -= 4) {
      const int equal = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(group(g), top)));
      if (equal) return g + 31 - __builtin_clz(static_cast<unsigned>(equal));
    }
  }

 private:
  // The maximum of the four lanes, in every lane.
  static __m128i widest(__m128i v) {
    v = larger(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    return larger(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  }
  static __m128i larger(__m128i a, __m128i b) {
#if defined(__SSE4_1__)
    return _mm_max_epi32(a, b);
#else
    // SSE2 has no signed maximum of 32-bit lanes: a compare and a blend.
    const __m128i greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
#endif
  }
  __m128i group(int g) const { return _mm_load_si128(reinterpret_cast<const __m128i*>(scores + g)); }
#else
  int lastBest(int n) const { return walkedBest(n); }
#endif
};

#endif
