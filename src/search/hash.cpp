// STUB: to be replaced.
#include "hash.h"
// Must point to a table before Search::Go runs, which dereferences it unchecked.
Hash* theHash = nullptr;
int Hash::injectAllocationFailures = 0;
// Callers AND keys with mask to pick a slot, so indexes run from 0 to m.
Hash::Hash(int32_t m) : table(nullptr), pawnTable(nullptr), stale(nullptr), mask(m) {}
Hash::~Hash() {}
void Hash::clear() {}
void Hash::markStale() {}
void Hash::Insert(BitBoard*, int8_t, int16_t, uint8_t, int8_t, int8_t, uint32_t) {}
ProbeResult Hash::Probe(BitBoard*, uint8_t, int, int, int16_t&, int16_t&) { return ProbeResult{false, 0, 0, 0}; }
bool Hash::allocate(int32_t) { return false; }
void Hash::release() {}
