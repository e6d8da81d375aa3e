// The recorder with a listen log killed at random moments (SIGKILL: no final
// step, no clean-up) in its start or its first step, then started again: the
// listen log keeps every whole line it had, and reads to its end.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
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

constexpr int kKills = 150;  // each in a start of its own

// With a listen log beside the play log: killed in its start or in its first
// step, where it mends the listen log, reads its end back and appends, a
// recorder leaves every whole line as it was; the listens of every player
// stay in step and the log reads to its end after one more start.
TEST(PlogdListenCrashLoopTest, AKillAtAnyMomentKeepsEveryWholeListenLine) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string now_playing = JoinPath(folder, "np.txt");
  const std::string log = JoinPath(folder, "play.log");
  const std::string listens = JoinPath(folder, "listen.log");
  const std::vector<std::string> arguments = {now_playing, "<", ">", "none", log, listens};
  ScopedVariable source("PLOGD_SOURCE", "mpris");
  // In bus-name order after the recorded player.
  StandInMprisPlayer player(bus, "stand_in"), other(bus, "z_beside");
  other.Show("Playing", "Beside", {"Other"});

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::string kept;  // the listen log's whole lines after the last kill
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    // Every other start a new track: a listen ends and one begins.
    if (kill_number % 2 == 0) {
      player.Show("Playing", "Title " + std::to_string(kill_number), {"Artist"});
    }
    auto recorder = StartProgram("plogd", arguments);
    ASSERT_NE(recorder, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(KillMomentMs(random)));
    ASSERT_EQ(kill(static_cast<pid_t>(recorder->Id()), SIGKILL), 0);
    recorder->Wait(kOutcomeMs);
    const std::string bytes = ReadWholeFile(listens).value_or("");
    ASSERT_EQ(bytes.compare(0, kept.size(), kept), 0) << "a whole line was changed or lost";
    kept = WholeLines(bytes);
  }

  auto recorder = StartProgram("plogd", arguments);
  ASSERT_NE(recorder, nullptr);
  player.Show("Playing", "Last", {"Artist"});
  EXPECT_SHOWN(now_playing, "<Artist - Last>\r\n");
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), std::optional<int>(0));

  ASSERT_EQ(ReadWholeFile(listens).value_or("").compare(0, kept.size(), kept), 0);
  const std::vector<ListenEvent> events = ReadListens(listens);
  ExpectListensInStep(events);
  // The player beside played one track all along: one listen, which each
  // start found open at the log's end and resumed.
  int beside = 0;
  for (const ListenEvent& event : events) {
    if (event.kind == ListenEventKind::Begin && event.title == "Beside") ++beside;
  }
  EXPECT_EQ(beside, 1);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, ListenEventKind::Stop);
  std::vector<Record> records = ReadRecords(log);  // fails on a record cut short
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().title, "Artist - Last");
  EXPECT_EQ(FolderNames(folder), (std::set<std::string>{"np.txt", "play.log", "listen.log"}));
}

}  // namespace
