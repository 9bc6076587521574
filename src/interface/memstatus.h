// The "mem" report: physical memory of the machine, virtual address space of
// the process.
#ifndef QUORVATH_MEMSTATUS_H
#define QUORVATH_MEMSTATUS_H

#include <cstdint>

struct MemoryStatus {
  unsigned usagePercent;
  uint64_t totalPhysical, freePhysical;
  uint64_t totalVirtual, freeVirtual;
};

MemoryStatus queryMemoryStatus();
void printMemoryStatus();

#endif
