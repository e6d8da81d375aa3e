// The recorder killed at random moments (SIGKILL: no final step, no clean-up)
// while it starts, mends and appends, then started again: the play log keeps
// every whole record it had, in step, the listen log every whole line, and
// reads to its end; the folder holds nothing but the three files.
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

constexpr int kKills = 200;  // each in a start of its own

// Killed in its start or in its first step, where it mends both logs, reads
// the listen log's end back and appends, or later, between or during title
// changes, a recorder leaves every whole record and line as it was; the plays
// and the listens of every player stay in step after one more start.
TEST(PlogdCrashLoopTest, AKillAtAnyMomentKeepsEveryWholeRecordAndLine) {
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
  std::string kept;          // the listen log's whole lines after the last kill
  std::string kept_records;  // the play log's whole records after the last kill
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    // Every other start a new track: a listen ends and one begins; every
    // fourth one changes again during the run.
    const std::string title = "Title " + std::to_string(kill_number);
    if (kill_number % 2 == 0) player.Show("Playing", title, {"Artist"});
    auto recorder = StartProgram("plogd", arguments);
    ASSERT_NE(recorder, nullptr);
    const int moment = KillMomentMs(random);
    if (kill_number % 4 == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(moment / 2));
      player.Show("Playing", title + "b", {"Artist"});
      std::this_thread::sleep_for(std::chrono::milliseconds(moment - moment / 2));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(moment));
    }
    ASSERT_EQ(kill(static_cast<pid_t>(recorder->Id()), SIGKILL), 0);
    recorder->Wait(kOutcomeMs);
    const std::string bytes = ReadWholeFile(listens).value_or("");
    ASSERT_EQ(bytes.compare(0, kept.size(), kept), 0) << "a whole line was changed or lost";
    kept = WholeLines(bytes);
    const std::string records = ReadWholeFile(log).value_or("");
    ASSERT_GE(records.size(), kept_records.size());
    ASSERT_EQ(records.compare(0, kept_records.size(), kept_records), 0)
        << "a whole record was changed or lost";
    size_t end = 0;
    ParseRecords(records, &end);
    kept_records = records.substr(0, end);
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
  ASSERT_EQ(ReadWholeFile(log).value_or("").compare(0, kept_records.size(), kept_records), 0);
  std::vector<Record> records = ReadRecords(log);  // fails on a record cut short
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().title, "Artist - Last");
  for (const Record& record : records) {
    // The player beside is taken where the first look had no answer yet
    // from the recorded one.
    EXPECT_TRUE(record.title.rfind("Artist - Title ", 0) == 0 || record.title == "Artist - Last" ||
                record.title == "Other - Beside")
        << "a record out of step: " << record.title;
  }
  EXPECT_EQ(FolderNames(folder), (std::set<std::string>{"np.txt", "play.log", "listen.log"}));
}

}  // namespace
