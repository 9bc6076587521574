// Lazy SMP: helper threads that search the same root as the main thread,
// each with its own Searcher, and share with it only the transposition
// table. What they find reaches the main search through the table; the main
// thread's result is the one played. Between searches they are parked.
#ifndef QUORVATH_HELPERS_H
#define QUORVATH_HELPERS_H

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/search.h"

// pv and the killer tables have a slot for each ply.
constexpr int kDeepestIteration = kMaxPly - 1;

// The aspiration window's half width around the last score (go.cpp).
int16_t aspirationWidth(const BitBoard* b);

class HelperPool {
 public:
  HelperPool();
  // Stops the helpers and ends their threads.
  ~HelperPool();
  HelperPool(const HelperPool&) = delete;
  HelperPool& operator=(const HelperPool&) = delete;

  // Wakes `count` helpers (making the threads missing) on copies of the
  // main searcher's root board and repetition stack, searching for `color`.
  // Every helper is parked when it is called.
  void start(int count, const Searcher& main, uint8_t color);
  // Raises every helper's abort bit and returns once all of them are parked.
  void stop();
  // The searched moves of the helpers of the last start, as far as they
  // have told them (exact once stop has returned).
  int64_t nodes() const;

  class Helper;

 private:
  void park(Helper& helper);

  std::vector<std::unique_ptr<Helper>> helpers_;
  std::mutex lock_;
  std::condition_variable wake_, parked_;
  // Under lock_: the search being asked for, how many helpers it runs,
  // how many still search, and the end of the threads.
  uint64_t generation_ = 0;
  int active_ = 0;
  int running_ = 0;
  bool exit_ = false;
};

#endif
