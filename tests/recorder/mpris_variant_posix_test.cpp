// Where a playing player stands now, from the position and rate it gave: a
// player may give any double, so the position is held within its type.
#include "recorder/mpris_variant_posix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(MprisVariantTest, PositionAfterIsHeldWithinItsType) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  const double kInfinite = std::numeric_limits<double>::infinity();
  struct Case {
    int64_t position_us;
    uint64_t elapsed_us;
    double rate;
    int64_t expected;
  };
  const Case kCases[] = {
      {5000000, 1000000, 1.0, 6000000},      // a second played
      {5000000, 1000000, 0.0, 5000000},      // rate 0: standing still
      {5000000, 1000000, 1.5, 6500000},      // played faster
      {5000000, 3, 0.5, 5000001},            // parts of a microsecond dropped
      {5000000, 1000000, 1e300, kMost},      // a rate past any position
      {5000000, 1000000, kInfinite, kMost},  // an infinite one
      {5000000, 0, kInfinite, 5000000},      // infinite, but no time: NaN, no step
      {kMost - 10, 1000000, 1.0, kMost},     // a position near the end of its type
      {0, std::numeric_limits<uint64_t>::max(), 1.0, kMost},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.position_us << " " << c.elapsed_us << " " << c.rate);
    EXPECT_EQ(PositionAfter(c.position_us, c.elapsed_us, c.rate), c.expected);
  }
}

}  // namespace
