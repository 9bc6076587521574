/*
 * Gathers physical memory figures from Linux's /proc files and the process's address-space limit,
 * all in bytes, then formats them into one string that is written in a single call.
 */
#include "interface/memstatus.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "board/output.h"

namespace {

// The x86-64 user address space, reported when the process has no limit.
constexpr uint64_t kUserAddressSpace = uint64_t(1) << 47;

// Value in kB of the "key:" line of a /proc file, in bytes; 0 when absent.
uint64_t procField(const char* path, const char* key) {
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char line[256];
  std::size_t keyLength = std::strlen(key);
  uint64_t bytes = 0;
  while (std::fgets(line, sizeof line, f)) {
    // The key carries its colon, so only the full field name matches and the number follows it.
    if (std::strncmp(line, key, keyLength) == 0) {
      unsigned long long kb = 0;
      if (std::sscanf(line + keyLength, "%llu", &kb) == 1) bytes = kb * 1024;
      break;
    }
  }
  std::fclose(f);
  return bytes;
}

// The soft limit; a failed query counts as unlimited.
uint64_t addressSpaceLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUserAddressSpace;
  return limit.rlim_cur;
}

}  // namespace

MemoryStatus queryMemoryStatus() {
  MemoryStatus m;
  m.totalPhysical = procField("/proc/meminfo", "MemTotal:");
  m.freePhysical = procField("/proc/meminfo", "MemAvailable:");
  // The two figures come from separate reads; capping keeps the unsigned subtraction below from
  // wrapping.
  if (m.freePhysical > m.totalPhysical) m.freePhysical = m.totalPhysical;
  // Rounds down: 16000 total with 4500 free gives 71. An unreadable total is 0 and must not be
  // divided by.
  m.usagePercent = m.totalPhysical == 0
                       ? 0
                       : unsigned((m.totalPhysical - m.freePhysical) * 100 / m.totalPhysical);
  m.totalVirtual = addressSpaceLimit();
  uint64_t used = procField("/proc/self/status", "VmSize:");
  // Usage at or above the limit reports 0 rather than wrapping; an unreadable VmSize leaves the
  // whole limit free.
  m.freeVirtual = used < m.totalVirtual ? m.totalVirtual - used : 0;
  return m;
}

void printMemoryStatus() {
  MemoryStatus m = queryMemoryStatus();
  std::string text;
  out::appendf(text, "Memory usage: %u%%\n", m.usagePercent);
  out::appendf(text, "Tot. physical memory: %llu\n", (unsigned long long)m.totalPhysical);
  out::appendf(text, "Free physical memory: %llu\n", (unsigned long long)m.freePhysical);
  out::appendf(text, "Tot. virtual memory: %llu\n", (unsigned long long)m.totalVirtual);
  out::appendf(text, "Free virtual memory: %llu\n", (unsigned long long)m.freeVirtual);
  out::write(text);
}
