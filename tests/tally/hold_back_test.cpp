/*
 * Feeds numbered entries through a HoldBack and checks that the callback gets each one once,
 * oldest first, whether Take or the final CountAll hands it over. Along the way it checks which
 * recent entries can still be reached.
 */
#include "tally/hold_back.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Entry {
  int number;
  HeldTitle title;
};

TEST(HoldBackTest, CountsEachEntryOnceInTheOrderTaken) {
  // Totals on both sides of 8 and 16, where HalfWay and Back change their answers.
  for (int taken : {0, 1, 8, 9, 16, 17, 40}) {
    SCOPED_TRACE(taken);
    HoldBack<Entry> held;
    std::vector<int> counted;
    std::vector<std::string> titles;
    auto count = [&](const Entry& entry) {
      counted.push_back(entry.number);
      titles.emplace_back(entry.title.view());
    };
    int halfway = 0;
    for (int i = 0; i < taken; ++i) {
      Entry& entry = held.Take(count);
      entry.number = i;
      std::string title = "title " + std::to_string(i) + std::string(i % 20, 'x');
      entry.title.Set(title, static_cast<uint32_t>(i));
      if (Entry* back = held.HalfWay()) {
        EXPECT_EQ(back->number, i - 8);  // half the hold-back ago
        ++halfway;
      }
      for (int plays : {0, 5, 12, 15, 16}) {
        Entry* back = held.Back(plays);
        // With i = 12, Back(12) is entry 0 and Back(15) is null; Back(16) is null however many
        // were taken.
        ASSERT_EQ(back != nullptr, plays <= i && plays < 16) << plays;
        if (back != nullptr) {
          EXPECT_EQ(back->number, i - plays);
        }
      }
      EXPECT_LE(held.held(), HoldBack<Entry>::kAhead);
    }
    EXPECT_EQ(halfway, taken > 8 ? taken - 8 : 0);
    held.CountAll(count);
    EXPECT_EQ(held.held(), 0u);
    ASSERT_EQ(counted.size(), static_cast<size_t>(taken));
    for (int i = 0; i < taken; ++i) {
      EXPECT_EQ(counted[i], i);
      EXPECT_EQ(titles[i], "title " + std::to_string(i) + std::string(i % 20, 'x'));
    }
  }
}

}  // namespace
