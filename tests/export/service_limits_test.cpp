/*
 * Checks which listens go out to each service and what is said about the rest. ServiceLimits
 * stands between the plays and an export format: it passes on what the chosen kind takes, counts
 * what it leaves out or finds too old, and Notes puts the counts into words. Times takes the
 * format's place and records what got through, so filtering and notes are compared side by side.
 */
#include "export/service_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/export/exported.h"

namespace {

TEST(ServiceLimitsTest, TheServicesRuleOfASkip) {
  struct Case {
    int64_t played_ms, length_ms;
    bool skipped;
  };
  // Below 30 s is a skip whatever the length. From there on, half the length or 4 minutes is
  // enough: half of 60001 is 30000.5, so 30000 falls short, and 239999 of 600000 meets neither. An
  // unknown time played, -1, is not a skip.
  const Case kCases[] = {
      {-1, -1, false},         {-1, 300000, false},     {29999, -1, true},
      {30000, -1, false},      {20000, 20000, true},     // a whole track of 20 s is too short
      {30000, 60000, false},   {30000, 60001, true},     // half the length
      {239999, 600000, true},  {240000, 600000, false},  // 4 minutes of a long track
      {100000, 180000, false}, {0, 180000, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.played_ms << " of " << c.length_ms);
    EXPECT_EQ(ServicesCountAsSkipped(c.played_ms, c.length_ms), c.skipped);
  }
}

TEST(ServiceLimitsTest, LastFmTakesFourteenDaysExactly) {
  // Less 14 days of 86400 s this is 1797552000; that second is still taken, the one before it is
  // not.
  const int64_t now = 1798761600;                // 2027-01-01
  EXPECT_FALSE(LastFmIgnores(1797552000, now));  // 2026-12-18 00:00:00, 14 days
  EXPECT_TRUE(LastFmIgnores(1797551999, now));
  EXPECT_FALSE(LastFmIgnores(now, now));
  EXPECT_FALSE(LastFmIgnores(now + 3600, now));  // a clock ahead
}

// Keeps the Unix times of what it is handed.
class Times : public ExportFormat {
 public:
  void Add(const Play& play) override { utc.push_back(play.utc_time); }
  std::vector<int64_t> utc;
};

Play ListenAt(int64_t utc, int64_t played_ms = -1, int64_t length_ms = -1) {
  Play play = PlayOf("A - B", utc, utc);
  play.played_ms = played_ms;
  play.length_ms = length_ms;
  return play;
}

TEST(ServiceLimitsTest, EachFormatTakesWhatItsServiceTakes) {
  const int64_t now = 1798761600;
  // 1033430400 is 2002-10-01 00:00:00 UTC, so the first three sit around that limit. The fourth
  // was played 10 s and the last 29 s, both skips; the fifth, 120 of 200 s, is past half.
  const std::vector<Play> kListens = {
      ListenAt(1033430398),
      ListenAt(1033430399),
      ListenAt(1033430400),
      ListenAt(1797551998, 10000, 200000),  // skipped, and older than 14 days
      ListenAt(1797552000, 120000, 200000),
      ListenAt(1798000000, 29000)};
  const std::vector<int64_t> kAll = {1033430398, 1033430399, 1033430400,
                                     1797551998, 1797552000, 1798000000};
  const std::string kEarly =
      "left out 2 listens before 2002-10-01 (ListenBrainz refuses them); --all-plays keeps them";
  const std::string kSkipped =
      "left out 2 listens the services count as skipped (played less than 30 seconds, or less "
      "than half the track and less than 4 minutes); --all-plays keeps them";
  struct Case {
    FormatKind kind;
    bool all_plays;
    std::vector<int64_t> taken;
    std::vector<std::string> notes;
  };
  // A scrobbler log keeps all the listens and only warns: its 4 are the three of 2002 and
  // 1797551998, while 1797552000 is exactly 14 days old.
  const Case kCases[] = {
      {FormatKind::ListenBrainz, false, {1033430400, 1797552000}, {kEarly, kSkipped}},
      {FormatKind::ListenBrainz, true, kAll, {}},
      {FormatKind::Scrobbler,
       false,
       kAll,
       {"4 entries are older than 14 days (Last.fm ignores them)"}},
      {FormatKind::Csv, false, kAll, {}},
      {FormatKind::PlayLog, false, kAll, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.all_plays);
    Times times;
    ServiceLimits limits(times, c.kind, c.all_plays, now);
    for (const Play& listen : kListens) limits.Add(listen);
    EXPECT_EQ(times.utc, c.taken);
    EXPECT_EQ(limits.Notes(), c.notes);
  }
  // One listen of each sort gives the notes in the singular. Both limits below share this Times,
  // as only their notes are checked.
  Times times;
  ServiceLimits one(times, FormatKind::ListenBrainz, false, now);
  one.Add(ListenAt(1033430399));
  one.Add(ListenAt(1798000000, 1000));
  EXPECT_EQ(one.Notes(),
            (std::vector<std::string>{
                "left out 1 listen before 2002-10-01 (ListenBrainz refuses them); --all-plays "
                "keeps them",
                "left out 1 listen the services count as skipped (played less than 30 seconds, "
                "or less than half the track and less than 4 minutes); --all-plays keeps them"}));
  ServiceLimits scrobbler(times, FormatKind::Scrobbler, false, now);
  scrobbler.Add(ListenAt(0));
  EXPECT_EQ(scrobbler.Notes(),
            std::vector<std::string>{"1 entry is older than 14 days (Last.fm ignores them)"});
}

}  // namespace
