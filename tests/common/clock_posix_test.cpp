// The local offset as the zone of the moment gives it.
#include <gtest/gtest.h>
#include <time.h>

#include "common/clock.h"
#include "tests/support/scoped_variable.h"

namespace {

TEST(PosixClockTest, TheOffsetIsTheZonesEastOfUtc) {
  struct Case {
    const char* zone;
    int32_t offset_minutes;
  };
  // POSIX zones count west of UTC as positive.
  const Case kCases[] = {{"PLG-05:30", 330}, {"PLG+03", -180}, {"UTC0", 0}, {"PLG-12:45", 765}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.zone);
    ScopedVariable zone("TZ", c.zone);
    tzset();
    EXPECT_EQ(PlatformClock().UtcNow().offset_minutes, c.offset_minutes);
  }
  tzset();
}

}  // namespace
