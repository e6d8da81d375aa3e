/*
 * Checks the way between a zone's local clock and UTC, in both directions, against zones scripted
 * as a first offset and a list of changes. ToUtc takes a local time and the previous play's
 * moment, so a log is resolved in order, each result handed on to the next call; kNoPrevious
 * starts the chain. The previous moment settles a doubled local time: the earlier reading is taken
 * unless it lies before that moment. ToLocal needs no such help, as a UTC moment has one offset.
 */
#include "export/utc_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/export/export_fakes.h"

namespace {

// The seconds of a reading of a clock, local or UTC.
int64_t At(int year, int month, int day, int hour, int minute, int second = 0) {
  // No offset is applied, so the same helper serves for both kinds of reading.
  return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::string IsoUtc(int64_t utc) {
  std::string text;
  AppendIsoTime(utc, &text);
  return text + "Z";
}

// Each zone's plays in log order, the local time of each and the UTC moment it
// must have; each play's moment is the previous one for the next.
TEST(UtcResolverTest, LocalTimesBecomeUtcByTheZonesRules) {
  struct Play {
    int64_t local;
    const char* utc;
  };
  struct Case {
    const char* name;
    ScriptedZone zone;
    std::vector<Play> plays;
  };
  // Offsets are seconds east of UTC, and a change is keyed by the UTC moment it takes effect: 3600
  // until 01:00 UTC on 29 March, 7200 until 01:00 UTC on 25 October, then 3600 again.
  const ScriptedZone kBerlin2026(3600,
                                 {{At(2026, 3, 29, 1, 0), 7200}, {At(2026, 10, 25, 1, 0), 3600}});
  // A time inside a gap is read with the offset from before the change: 02:30 in Berlin on 29
  // March less 3600 gives 01:30Z. The 03:10 play after it gives 01:10Z, earlier than its
  // predecessor, since a time with one reading keeps it whatever came before.
  const Case kCases[] = {
      {"no change ever",
       ScriptedZone(0),
       {{At(2026, 3, 29, 2, 30), "2026-03-29T02:30:00Z"},
        {At(2026, 10, 25, 2, 30), "2026-10-25T02:30:00Z"}}},
      {"a gap and a fold east of Greenwich (Europe/Berlin)",
       kBerlin2026,
       {{At(2026, 1, 15, 12, 0), "2026-01-15T11:00:00Z"},
        {At(2026, 3, 29, 1, 30), "2026-03-29T00:30:00Z"},
        {At(2026, 3, 29, 2, 30), "2026-03-29T01:30:00Z"},  // the gap: forward by an hour
        {At(2026, 3, 29, 3, 10), "2026-03-29T01:10:00Z"},
        {At(2026, 7, 1, 12, 0), "2026-07-01T10:00:00Z"},
        {At(2026, 10, 25, 2, 30), "2026-10-25T00:30:00Z"},  // doubled: the earlier reading
        {At(2026, 10, 25, 2, 20), "2026-10-25T01:20:00Z"},  // the earlier is before 02:30's
        {At(2026, 10, 25, 3, 0), "2026-10-25T02:00:00Z"}}},
      {"the fold first in the log, and a play after one in its later hour",
       kBerlin2026,
       {{At(2026, 10, 25, 2, 10), "2026-10-25T00:10:00Z"},
        {At(2026, 10, 25, 2, 5), "2026-10-25T01:05:00Z"},
        {At(2026, 10, 25, 2, 40), "2026-10-25T01:40:00Z"}}},
      {"west of Greenwich (America/New_York)",
       ScriptedZone(-18000, {{At(2026, 3, 8, 7, 0), -14400}, {At(2026, 11, 1, 6, 0), -18000}}),
       {{At(2026, 3, 8, 1, 59, 58), "2026-03-08T06:59:58Z"},
        {At(2026, 3, 8, 2, 30), "2026-03-08T07:30:00Z"},
        {At(2026, 7, 4, 20, 0), "2026-07-05T00:00:00Z"},
        {At(2026, 11, 1, 1, 30), "2026-11-01T05:30:00Z"},
        {At(2026, 11, 1, 1, 40), "2026-11-01T05:40:00Z"},
        {At(2026, 11, 1, 1, 10), "2026-11-01T06:10:00Z"}}},
      {"half an hour of daylight time (Australia/Lord_Howe)",
       ScriptedZone(39600, {{At(2026, 4, 4, 15, 0), 37800}, {At(2026, 10, 3, 15, 30), 39600}}),
       {{At(2026, 1, 10, 12, 0), "2026-01-10T01:00:00Z"},
        {At(2026, 4, 5, 1, 45), "2026-04-04T14:45:00Z"},  // doubled
        {At(2026, 7, 1, 12, 0), "2026-07-01T01:30:00Z"},
        {At(2026, 10, 4, 2, 15), "2026-10-03T15:45:00Z"}}},  // the gap: forward by 30 minutes
      {"a gap at local midnight",
       ScriptedZone(3600, {{At(2026, 9, 6, 23, 0), 7200}}),
       {{At(2026, 9, 6, 23, 30), "2026-09-06T22:30:00Z"},
        {At(2026, 9, 7, 0, 30), "2026-09-06T23:30:00Z"},
        {At(2026, 9, 7, 1, 30), "2026-09-06T23:30:00Z"}}},
      {"a fold that ends at local midnight",
       ScriptedZone(3600, {{At(2026, 10, 31, 23, 0), 0}}),
       {{At(2026, 10, 31, 23, 30), "2026-10-31T22:30:00Z"},
        {At(2026, 10, 31, 23, 20), "2026-10-31T23:20:00Z"},
        {At(2026, 11, 1, 0, 10), "2026-11-01T00:10:00Z"}}},
      {"a whole day left out (Pacific/Apia, 2011)",
       ScriptedZone(-36000, {{At(2011, 12, 30, 10, 0), 50400}}),
       {{At(2011, 12, 29, 23, 30), "2011-12-30T09:30:00Z"},
        {At(2011, 12, 30, 12, 0), "2011-12-30T22:00:00Z"},  // the gap: forward by a day
        {At(2011, 12, 31, 0, 30), "2011-12-30T10:30:00Z"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedZone zone = c.zone;
    UtcResolver resolver(zone);
    int64_t previous = UtcResolver::kNoPrevious;
    for (const Play& play : c.plays) {
      std::string local;
      AppendIsoTime(play.local, &local);
      SCOPED_TRACE(local);
      // In Berlin's fold 02:30 is first read as 00:30Z. For 02:20 the earlier reading, 00:20Z,
      // would lie before that, so the later one, 01:20Z, is due.
      previous = resolver.ToUtc(play.local, previous);
      EXPECT_EQ(IsoUtc(previous), play.utc);
    }
  }
}

// Every UTC moment of the days around a change and of a day far from one,
// in steps of 10 minutes and in either order: the zone's own offset then.
TEST(UtcResolverTest, UtcMomentsBecomeLocalTimesByTheZonesOffsetThen) {
  const ScriptedZone kBerlin2026(3600,
                                 {{At(2026, 3, 29, 1, 0), 7200}, {At(2026, 10, 25, 1, 0), 3600}});
  std::vector<int64_t> moments;
  // The March and October spans start on the day before the change, so the steps pass over it with
  // at least a day on either side.
  for (int64_t day : {At(2026, 3, 28, 0, 0), At(2026, 10, 24, 0, 0), At(2026, 7, 1, 0, 0)}) {
    for (int64_t utc = day; utc < day + 3 * kSecondsPerDay; utc += 600) moments.push_back(utc);
  }
  for (bool reversed : {false, true}) {
    // The expected offsets come from a second copy of the zone, so that asking for them does not
    // go through the one the resolver was given.
    ScriptedZone zone = kBerlin2026, truth = kBerlin2026;
    UtcResolver resolver(zone);
    if (reversed) moments.assign(moments.rbegin(), moments.rend());
    for (int64_t utc : moments) {
      SCOPED_TRACE(IsoUtc(utc));
      EXPECT_EQ(resolver.ToLocal(utc), utc + truth.OffsetAt(utc));
    }
  }
  ScriptedZone zone = kBerlin2026;
  UtcResolver resolver(zone);
  // One second apart in UTC, yet the local clock falls back: 00:59:59Z still has the offset 7200,
  // 01:00:00Z has 3600.
  EXPECT_EQ(resolver.ToLocal(At(2026, 10, 25, 0, 59, 59)), At(2026, 10, 25, 2, 59, 59));
  EXPECT_EQ(resolver.ToLocal(At(2026, 10, 25, 1, 0)), At(2026, 10, 25, 2, 0));
}

}  // namespace
