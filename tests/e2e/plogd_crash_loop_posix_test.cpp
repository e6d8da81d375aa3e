// The recorder killed at random moments (SIGKILL: no final step, no clean-up)
// while it starts, mends and appends, then started again: the play log keeps
// every whole record it had, in step, and the folder holds nothing but the
// now-playing file and the log.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/plogd_test_support.h"
#include "tests/support/private_session_bus_posix.h"
#include "tests/support/program_run_posix.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/stand_in_mpris_player_posix.h"

namespace {

constexpr int kKills = 100;  // at random moments, each in a start of its own

TEST(PlogdCrashLoopTest, AKillAtAnyMomentKeepsEveryWholeRecordAndLeavesNothingBehind) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string now_playing = JoinPath(folder, "np.txt");
  const std::string log = JoinPath(folder, "play.log");
  ScopedVariable source("PLOGD_SOURCE", "mpris");
  StandInMprisPlayer player(bus, "stand_in");

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Most starts are killed within their first step, where the mend and the
  // first append run; the rest later, between or during title changes.
  std::uniform_int_distribution<int> moment_ms(0, 2000);

  std::string kept;  // the log's whole records after the last kill
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    player.Show("Playing", "Title " + std::to_string(kill_number), {"Artist"});
    auto recorder = StartProgram("plogd", {now_playing, "<", ">", "none", log});
    ASSERT_NE(recorder, nullptr);
    const int moment = moment_ms(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment / 2));
    player.Show("Playing", "Title " + std::to_string(kill_number) + "b", {"Artist"});
    std::this_thread::sleep_for(std::chrono::milliseconds(moment - moment / 2));
    ASSERT_EQ(kill(static_cast<pid_t>(recorder->Id()), SIGKILL), 0);
    recorder->Wait(kOutcomeMs);

    const std::string bytes = ReadWholeFile(log).value_or("");
    ASSERT_GE(bytes.size(), kept.size());
    ASSERT_EQ(bytes.compare(0, kept.size(), kept), 0) << "a whole record was changed or lost";
    size_t end = 0;
    ParseRecords(bytes, &end);
    kept = bytes.substr(0, end);
  }

  // A last recorder mends what the last kill left, records and stops.
  auto recorder = StartProgram("plogd", {now_playing, "<", ">", "none", log});
  ASSERT_NE(recorder, nullptr);
  player.Show("Playing", "Last", {"Artist"});
  EXPECT_SHOWN(now_playing, "<Artist - Last>\r\n");
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), std::optional<int>(0));

  const std::string bytes = ReadWholeFile(log).value_or("");
  ASSERT_EQ(bytes.compare(0, kept.size(), kept), 0);
  std::vector<Record> records = ReadRecords(log);  // fails on a record cut short
  // Some kills fell while the recorders recorded, not all before they began.
  EXPECT_GE(records.size(), static_cast<size_t>(kKills / 10));
  EXPECT_EQ(records.back().title, "Artist - Last");
  for (const Record& record : records) {
    EXPECT_EQ(record.title.rfind("Artist - Title ", 0) == 0 || record.title == "Artist - Last",
              true)
        << "a record out of step: " << record.title;
  }
  EXPECT_EQ(FolderNames(folder), (std::set<std::string>{"np.txt", "play.log"}));
}

}  // namespace
