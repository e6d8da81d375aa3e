/*
 * Replaces the global operator new and delete so that the bytes now allocated can be read at any
 * time. Every new goes through Allocate, which puts a header before the block and adds its counted
 * size to one atomic total. Every delete goes through Release, which reads that header back,
 * subtracts the same size and frees what malloc gave. Blocks taken straight from malloc are not
 * counted.
 */
#include "stats/heap_in_use.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "common/process.h"

namespace {

// Kept right before every block this layer hands out.
struct BlockHeader {
  // Kept so that Release takes off exactly what Allocate added.
  size_t counted;
  void* base;  // what malloc gave
};

// Room for the header that keeps a block at the alignment malloc gives.
constexpr size_t kHeaderRoom = sizeof(BlockHeader) > __STDCPP_DEFAULT_NEW_ALIGNMENT__
                                   ? sizeof(BlockHeader)
                                   : __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr size_t kPlain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// Constant-initialised, so allocations made by static constructors before main are counted too.
// Relaxed order is enough, as no other data is published through it.
std::atomic<size_t> counted_bytes{0};

void* Allocate(size_t size, size_t alignment) {
  size_t slack = alignment > kPlain ? alignment : 0;
  // Without this check a huge size would wrap round and malloc would return too small a block.
  if (size > static_cast<size_t>(-1) - kHeaderRoom - slack) return nullptr;
  void* base = std::malloc(size + kHeaderRoom + slack);
  if (base == nullptr) return nullptr;
  uintptr_t block = reinterpret_cast<uintptr_t>(base) + kHeaderRoom;
  // Rounds up to a multiple of the alignment: with 16 bytes of header room, alignment 64 and base
  // 0x1010, 0x1020 becomes 0x1040. The slack covers the shift, and the header still lies after the
  // base.
  if (slack != 0) block = (block + alignment - 1) / alignment * alignment;
  BlockHeader* header = reinterpret_cast<BlockHeader*>(block) - 1;
  header->counted = CountedBlockSize(size);
  header->base = base;
  counted_bytes.fetch_add(header->counted, std::memory_order_relaxed);
  return reinterpret_cast<void*>(block);
}

void* AllocateOrEnd(size_t size, size_t alignment) {
  void* block = Allocate(size, alignment);
  if (block == nullptr) {
    WriteAll(StandardStream::Error, "Runtime error 203: the heap is exhausted\r\n");
    // Ends at once, running no destructors or atexit handlers.
    std::_Exit(kHeapExhaustedExitCode);
  }
  return block;
}

void Release(void* block) {
  if (block == nullptr) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  counted_bytes.fetch_sub(header->counted, std::memory_order_relaxed);
  std::free(header->base);
}

}  // namespace

// Keeps the low 32 bits of the total, so 0x80000000 bytes read as -2147483648.
int32_t HeapInUse() {
  return static_cast<int32_t>(static_cast<uint32_t>(counted_bytes.load(std::memory_order_relaxed)));
}

void* operator new(size_t size) { return AllocateOrEnd(size, kPlain); }
void* operator new[](size_t size) { return AllocateOrEnd(size, kPlain); }
void* operator new(size_t size, std::align_val_t a) {
  return AllocateOrEnd(size, static_cast<size_t>(a));
}
void* operator new[](size_t size, std::align_val_t a) {
  return AllocateOrEnd(size, static_cast<size_t>(a));
}
// The nothrow forms return null on failure instead of ending the process.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<size_t>(a));
}
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<size_t>(a));
}

// No form of delete needs its size or alignment argument, since the header holds both the count
// and the base.
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}
