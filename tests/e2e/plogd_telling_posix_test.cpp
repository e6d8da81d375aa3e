// What the Linux recorder tells the user: its usage and version on standard
// output, touching nothing; on standard error why a start is refused, one line
// when a condition starts and one when it ends, and nothing in a normal run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/plogd_test_support.h"
#include "tests/support/private_session_bus_posix.h"
#include "tests/support/scoped_variable.h"

namespace {

class PlogdTellingTest : public PlogdWindowTest {
 protected:
  // The recorder's defaults, whatever the environment held: a value of the
  // user's could change the source or add a line.
  ScopedVariable source_{"PLOGD_SOURCE", nullptr};
  ScopedVariable encoding_{"PLOGD_NOW_PLAYING_ENCODING", nullptr};
};

TEST_F(PlogdTellingTest, HelpAndVersionTouchNothingAndHandOverFromNoRecorder) {
  StandInPlayer player;
  player.Show("1. Artist - Title - Winamp");
  auto recorder = StartProgram("plogd", {np_, "<", ">", "idle"});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np_, "<Artist - Title>\r\n");

  const std::string empty = MakeTempFolder();
  ProgramResult help = RunProgram("plogd", {"--help"}, {empty});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.substr(0, 78),
            "Usage: plogd NOW-PLAYING [BEFORE [AFTER [IDLE-LINE [PLAY-LOG [LISTEN-LOG]]]]]\n");
  EXPECT_EQ(help.err, "");
  ProgramResult version = RunProgram("plogd", {"--version"}, {empty});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "plogd 1.0\n");
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(std::filesystem::is_empty(empty));

  // The running recorder was not told to stop: it still follows the player.
  player.Show("2. Next - Winamp");
  EXPECT_SHOWN(np_, "<Next>\r\n");
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), std::optional<int>(0));
}

// The lines of `err` that name `what`.
std::string LinesNaming(const std::string& err, const std::string& what) {
  std::string kept;
  for (const std::string& line : Lines(err)) {
    if (line.find(what) != std::string::npos) kept += line + "\n";
  }
  return kept;
}

TEST_F(PlogdTellingTest, AFileThatCannotBeWrittenIsToldOnceAndSoIsItsReturn) {
  StandInPlayer player;
  player.Show("1. Artist - Title - Winamp");
  // The now-playing file's folder is made only after two titles.
  const std::string later = JoinPath(folder_, "later");
  const std::string np = JoinPath(later, "np.txt");
  BackgroundRecorder recorder({np, "<", ">", "idle", log_});
  // A step appends its title to the play log after it tried the now-playing
  // file: a record shows that the write of its title failed.
  ASSERT_TRUE(AwaitTitles(log_, {"Artist - Title"}));
  player.Show("2. Second - Winamp");
  ASSERT_TRUE(AwaitTitles(log_, {"Artist - Title", "Second"}));
  ASSERT_EQ(mkdir(later.c_str(), 0700), 0);
  player.Show("3. Next - Winamp");
  EXPECT_SHOWN(np, "<Next>\r\n");
  const ProgramResult& result = recorder.Stop();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(LinesNaming(result.err, "now-playing"), "plogd: cannot write the now-playing file " +
                                                        np +
                                                        ": No such file or directory\n"
                                                        "plogd: the now-playing file " +
                                                        np + " is written again\n");
}

// Under systemd the journal is the only place that can show why a start was
// refused.
TEST_F(PlogdTellingTest, ARefusedStartIsTold) {
  const std::string fifo = JoinPath(folder_, "fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(WriteWholeFile(log_, std::string("\xCA\x73\x8A\x28\x03") + "abc"));
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string err;
  };
  const Case kCases[] = {
      {"no arguments", {}, "plogd: no arguments; plogd --help shows the usage\n"},
      {"a now-playing file that could cost the play log",
       {folder_, "<", ">", "idle", log_},
       "plogd: " + folder_ +
           " is the play log, a folder or a file longer than any now-playing line; nothing is "
           "written\n"},
      {"a FIFO as the listen log",
       {np_, "<", ">", "idle", log_, fifo},
       "plogd: " + fifo + " is a folder, a device or a pipe; nothing is written\n"},
      {"the play log as the listen log",
       {np_, "<", ">", "idle", JoinPath(folder_, "new.log"), log_},
       "plogd: " + log_ + " is neither empty nor a listen log; nothing is written\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ProgramResult result = RunProgram("plogd", c.words);
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
}

TEST_F(PlogdTellingTest, ANormalRunTellsNothing) {
  PrivateSessionBus bus;  // as on a desktop
  ASSERT_TRUE(bus.running());
  StandInPlayer player;
  player.Show("1. Artist - Title - Winamp");
  BackgroundRecorder recorder({np_, "<", ">", "idle", log_});
  EXPECT_SHOWN(np_, "<Artist - Title>\r\n");
  player.Close();
  EXPECT_SHOWN(np_, "idle\r\n");
  player.Show("2. Next - Winamp");
  EXPECT_SHOWN(np_, "<Next>\r\n");
  const ProgramResult& result = recorder.Stop();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
}

}  // namespace
