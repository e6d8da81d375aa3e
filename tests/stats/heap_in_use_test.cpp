#include "stats/heap_in_use.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace {

TEST(HeapInUseTest, CountsTheSizeTheHeapGives) {
  struct Case {
    size_t request;
    size_t counted;
  };
  const Case kCases[] = {{0, 4},   {1, 4},   {4, 4},   {5, 12},    {12, 12},
                         {13, 20}, {20, 20}, {21, 28}, {256, 260}, {2048, 2052}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(CountedBlockSize(c.request), c.counted);
    int32_t before = HeapInUse();
    void* block = ::operator new(c.request);
    EXPECT_EQ(HeapInUse() - before, static_cast<int32_t>(c.counted));
    ::operator delete(block);
    EXPECT_EQ(HeapInUse(), before);
  }
}

TEST(HeapInUseTest, EveryFormOfNewAndDeleteBalances) {
  int32_t before = HeapInUse();
  void* plain = ::operator new[](13);
  void* nothrow = ::operator new(5, std::nothrow);
  void* aligned = ::operator new (30, std::align_val_t{64});
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
  EXPECT_EQ(HeapInUse() - before, 20 + 12 + 36);
  ::operator delete[](plain, 13);
  ::operator delete(nothrow, std::nothrow);
  ::operator delete (aligned, 30, std::align_val_t{64});
  EXPECT_EQ(HeapInUse(), before);
}

}  // namespace
