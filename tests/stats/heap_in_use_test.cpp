/*
 * Takes the heap count by difference: a test reads HeapInUse, allocates, and compares later
 * readings with the first, so memory held earlier does not matter. Single blocks come first, then
 * the other forms of new, then a whole ThemeTable.
 */
#include "stats/heap_in_use.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "stats/theme_table.h"

namespace {

TEST(HeapInUseTest, CountsTheSizeTheHeapGives) {
  struct Case {
    size_t request;
    size_t counted;
  };
  // The counted size is the smallest 8k + 4 that holds the request: 12 stays 12, while 13 becomes
  // 20.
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
  // 13 counts as 20, 5 as 12 and 30 as 36; the 64-byte alignment adds nothing.
  EXPECT_EQ(HeapInUse() - before, 20 + 12 + 36);
  ::operator delete[](plain, 13);
  ::operator delete(nothrow, std::nothrow);
  ::operator delete (aligned, 30, std::align_val_t{64});
  EXPECT_EQ(HeapInUse(), before);
}

// The leak line of plogds stays true: the tally's items, titles and
// positions, taken in bulk, count while the table lives and are all given
// back with it.
TEST(HeapInUseTest, TheTallyCountsWhileItLivesAndGivesEverythingBack) {
  int32_t before = HeapInUse();
  {
    auto table = std::make_unique<ThemeTable>();
    for (int i = 0; i < 20000; ++i) {
      std::string title = "Artist - Title " + std::to_string(i % 7000);
      table->AddTheme(title, 0x28810000 + static_cast<PackedDateTime>(i));
    }
    // 20000 plays name only 7000 different titles, so the floor is 140000 bytes.
    EXPECT_GT(HeapInUse() - before, 7000 * 20) << "items and titles are counted";
    Resort(table, 10);
    EXPECT_EQ(table->count(), 10);
  }
  // The 6990 titles that Resort left out must be given back too.
  EXPECT_EQ(HeapInUse(), before);
}

}  // namespace
