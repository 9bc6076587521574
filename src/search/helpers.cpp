// The helper threads of a parallel search and their iterative deepening.
#include "search/helpers.h"

#include <algorithm>

class HelperPool::Helper : public Searcher {
 public:
  explicit Helper(int index) : Searcher(true), index_(index) {}

  // Runs one search, from the root start left it, until it is stopped or
  // has reached the deepest iteration.
  void think();

  const int index_;
  uint8_t color = WHITE;
  // The generation of the last search this helper ran (the pool's lock).
  uint64_t seen = 0;
  std::thread thread;
};

void HelperPool::Helper::think() {
  nodes = 0;
  ply = 0;
  nullMoveActive = false;
  for (int i = 0; i < kMaxPly; ++i) pv[i][0].Clear();
  // Odd helpers start a ply deeper, so that they run ahead of the others
  // and fill the table with the next iteration's entries.
  depth = static_cast<int8_t>(index_ & 1);
  int16_t windowAlpha = -kInfinity, windowBeta = kInfinity;
  while (!abortSearch && depth < kDeepestIteration) {
    nullMoveActive = false;
    ++depth;
    ScoreBound bound;
    const int16_t score = searchRoot(color, windowAlpha, windowBeta, bound);
    const int16_t w = aspirationWidth(board);
    windowAlpha = static_cast<int16_t>(score - w);
    windowBeta = static_cast<int16_t>(score + w);
  }
  told.store(nodes, std::memory_order_relaxed);
}

HelperPool::HelperPool() = default;

HelperPool::~HelperPool() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    exit_ = true;
    for (auto& h : helpers_) h->abortSearch = true;
  }
  wake_.notify_all();
  for (auto& h : helpers_) h->thread.join();
}

void HelperPool::start(int count, const Searcher& main, uint8_t color) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    while (static_cast<int>(helpers_.size()) < count) {
      helpers_.push_back(std::make_unique<Helper>(static_cast<int>(helpers_.size())));
      Helper& h = *helpers_.back();
      h.thread = std::thread([this, &h] { park(h); });
    }
    for (int i = 0; i < count; ++i) {
      Helper& h = *helpers_[i];
      *h.board = *main.board;
      h.repeatStack = main.repeatStack;
      h.repeatRoom = static_cast<int32_t>(h.repeatStack.size());
      h.repeatCount = main.repeatCount;
      // As the main search: the history counts only for the same side.
      if (h.color != color) h.clearHistory();
      h.color = color;
      h.told.store(0, std::memory_order_relaxed);
      h.stopBits.store(0);
    }
    ++generation_;
    active_ = running_ = count;
  }
  wake_.notify_all();
}

void HelperPool::stop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (int i = 0; i < active_; ++i) helpers_[i]->abortSearch = true;
  parked_.wait(guard, [this] { return running_ == 0; });
}

int64_t HelperPool::nodes() const {
  int64_t sum = 0;
  // active_ changes only in start, on the thread that asks.
  for (int i = 0; i < active_; ++i) sum += helpers_[i]->told.load(std::memory_order_relaxed);
  return sum;
}

void HelperPool::park(Helper& helper) {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    wake_.wait(guard, [&] { return exit_ || (generation_ != helper.seen && helper.index_ < active_); });
    if (exit_) return;
    helper.seen = generation_;
    guard.unlock();
    helper.think();
    guard.lock();
    if (--running_ == 0) parked_.notify_all();
  }
}
