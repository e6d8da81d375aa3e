/*
 * Brackets one UtcNow reading between two calls of std::time, so the moment must lie from the
 * start of the first second to the end of the last.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(ClockTest, TheUtcMomentIsTheSystemsSecondToTheMillisecond) {
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  const ListenTime now = PlatformClock().UtcNow();
  const int64_t after = static_cast<int64_t>(std::time(nullptr));
  EXPECT_GE(now.utc_ms, before * 1000);
  EXPECT_LT(now.utc_ms, (after + 1) * 1000);
  // A zone's offset lies within a day either way.
  EXPECT_GT(now.offset_minutes, -24 * 60);
  EXPECT_LT(now.offset_minutes, 24 * 60);
}

}  // namespace
