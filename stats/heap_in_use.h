// The heap measure of plogds: the bytes held by the program's live dynamic
// allocations, each counted at the size the heap gives it: the size asked for
// plus 4, rounded up to a multiple of 8, less 4 (1 to 4 bytes count 4, 5 to 12
// count 12, ...). An allocation stops counting when it is freed.
//
// heap_in_use.cpp is the counting layer: it replaces the global operator new
// and operator delete (every form) with ones that keep the counted size in a
// small header before each block. It is linked into the plogds program only.
// When the heap cannot supply a block, that layer writes a line beginning with
// "Runtime error 203" to standard error and ends the process with code 203 at
// once: the program-wide failure for an exhausted heap. (The nothrow forms give
// no block instead, as their callers expect.)
#ifndef PLOG_STATS_HEAP_IN_USE_H_
#define PLOG_STATS_HEAP_IN_USE_H_

#include <cstddef>
#include <cstdint>

constexpr int kHeapExhaustedExitCode = 203;

// The size at which a request of `request` bytes counts.
constexpr size_t CountedBlockSize(size_t request) { return (request + 4 + 7) / 8 * 8 - 4; }

// The current measure, in signed 32-bit arithmetic. Defined by the counting
// layer.
int32_t HeapInUse();

// How the run reads the heap measure: plogds passes the counting layer; tests
// pass their own.
class HeapMeasure {
 public:
  virtual ~HeapMeasure() = default;
  virtual int32_t InUse() = 0;
};

#endif  // PLOG_STATS_HEAP_IN_USE_H_
