// Fixed-size object pool with a free list per thread. Chunks are never given
// back while the program runs; they stay listed in a registry so that leak
// checkers see them as reachable and the registry can free them at exit.
// Sanitizer builds fall back to the global heap so that use-after-free and
// leaks of single objects are still caught.
#ifndef QUORVATH_POOL_H
#define QUORVATH_POOL_H

#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "board/sanitizers.h"

#if defined(QUORVATH_SANITIZED) && !defined(QUORVATH_POOL_BYPASS)
#define QUORVATH_POOL_BYPASS 1
#endif

template <std::size_t Size>
class FixedPool {
  struct Block {
    Block* next;
  };
  static constexpr std::size_t kBlock = Size < sizeof(Block) ? sizeof(Block) : Size;
  static constexpr std::size_t kPerChunk = 4096;

  struct Registry {
    std::mutex lock;
    std::vector<void*> chunks;
    ~Registry() {
      for (void* c : chunks) std::free(c);
    }
  };
  static Registry& registry() {
    static Registry r;
    return r;
  }
  static Block*& freeList() {
    static thread_local Block* head = nullptr;
    return head;
  }
  // Chunks this thread has put on its free list.
  static long& refills() {
    static thread_local long count = 0;
    return count;
  }

  // Off the allocation path, so that taking a block stays a few instructions.
  [[gnu::noinline, gnu::cold]] static void refill() {
    char* chunk = static_cast<char*>(std::malloc(kBlock * kPerChunk));
    if (!chunk) throw std::bad_alloc();
    {
      std::lock_guard<std::mutex> guard(registry().lock);
      registry().chunks.push_back(chunk);
    }
    ++refills();
    Block*& head = freeList();
    for (std::size_t i = kPerChunk; i-- > 0;) {
      Block* b = reinterpret_cast<Block*>(chunk + i * kBlock);
      b->next = head;
      head = b;
    }
  }

#ifdef QUORVATH_POOL_BYPASS
  // Out of line: GCC would see the global new behind a class's own new and
  // take the class's delete for a mismatched one.
  [[gnu::noinline]] static void* heapAllocate(std::size_t size) { return ::operator new(size); }
  static long& heapLive() {
    static thread_local long count = 0;
    return count;
  }
#endif

 public:
  // Objects allocated minus objects released on the calling thread, for the
  // tests. The pool works it out when asked, so that taking and giving back
  // a block count nothing: every block of this thread's chunks is on its
  // free list or handed out, and a block released here joins the list.
  static long live() {
#ifdef QUORVATH_POOL_BYPASS
    return heapLive();
#else
    long listed = 0;
    for (const Block* b = freeList(); b; b = b->next) ++listed;
    return refills() * static_cast<long>(kPerChunk) - listed;
#endif
  }

  // Gives the calling thread its first chunk now, so that running short of
  // memory shows at start-up instead of at the first move; bad_alloc if not.
  static void reserve() {
#ifndef QUORVATH_POOL_BYPASS
    if (!freeList()) refill();
#endif
  }

  static void* allocate([[maybe_unused]] std::size_t size) {
#ifdef QUORVATH_POOL_BYPASS
    ++heapLive();
    return heapAllocate(size);
#else
    Block*& head = freeList();
    if (!head) refill();
    Block* b = head;
    head = b->next;
    return b;
#endif
  }

  static void release(void* p) noexcept {
    if (!p) return;
#ifdef QUORVATH_POOL_BYPASS
    --heapLive();
    ::operator delete(p);
#else
    Block*& head = freeList();
    Block* b = static_cast<Block*>(p);
    b->next = head;
    head = b;
#endif
  }
};

#endif
