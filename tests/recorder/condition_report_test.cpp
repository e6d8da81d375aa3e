/*
 * Checks the lines that tell of trouble while recording and of its end. Set writes a line when the
 * state of a condition changes, so callers can pass it the current state again and again. Two
 * tests drive it through its users: CombinedTitleSource reports on the display, the bus and the
 * first player, and SampleStep on files it cannot write. KeptLines collects the lines in order.
 */
#include "recorder/condition_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder/combined_title_source.h"
#include "recorder/error_lines.h"
#include "recorder/sample_step.h"
#include "tests/recorder/recorder_fakes.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_file_system.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ConditionReportTest, TellsOnceWhenAConditionStartsAndOnceWhenItEnds) {
  KeptLines kept;
  ConditionReport report(kept);
  // A condition that is cleared before it ever started says nothing, so the expected list opens
  // with the next call.
  report.Set(Condition::NoDisplay, false);
  report.Set(Condition::NoDisplay, true);
  report.Set(Condition::NoDisplay, true);
  report.Set(Condition::NowPlayingUnwritable, true, "np.txt", 13);
  // Another error code makes no new line while the condition holds: 28 does not appear below.
  report.Set(Condition::NowPlayingUnwritable, true, "np.txt", 28);
  report.Set(Condition::NoDisplay, false);
  // Error code 0 changes the wording, from a number in brackets to words that no reason was given.
  report.Set(Condition::PlayLogUnappendable, true, "play.log", 0);
  report.Set(Condition::NowPlayingUnwritable, false, "np.txt");
  report.Set(Condition::PlayLogUnappendable, false, "play.log");
  EXPECT_EQ(kept.lines,
            (Lines{"plogd: no X display can be reached; player windows are not seen",
                   "plogd: cannot write the now-playing file np.txt [13]",
                   "plogd: the X display is reached again",
                   "plogd: cannot append to the play log play.log: the system gave no reason",
                   "plogd: the now-playing file np.txt is written again",
                   "plogd: the play log play.log is appended to again"}));
}

TEST(ConditionReportTest, SourcesTellOfTheDisplayTheBusAndTheFirstPlayer) {
  KeptLines kept;
  ConditionReport report(kept);
  SteadySource window(PlayerState::Unreachable), mpris(PlayerState::Unreachable);
  CombinedTitleSource titles(SourceChoice::Auto, {&window, nullptr, &mpris}, &report);
  PlayerTitle title;
  // Three reads give two lines. The missing player is not told of yet, as no source has been
  // reachable.
  for (int i = 0; i < 3; ++i) titles.Read(&title);
  mpris.state = PlayerState::NotFound;
  // With the bus reached and still no player, the line on the missing player comes now, ahead of
  // the one on the bus.
  titles.Read(&title);
  window.state = PlayerState::Found;
  for (int i = 0; i < 3; ++i) titles.Read(&title);
  // A player gone later is not a condition.
  window.state = PlayerState::NotFound;
  titles.Read(&title);
  EXPECT_EQ(kept.lines,
            (Lines{"plogd: no X display can be reached; player windows are not seen",
                   "plogd: no session bus can be reached; MPRIS players are not seen",
                   "plogd: no player found yet", "plogd: the session bus is reached again",
                   "plogd: the X display is reached again", "plogd: a player is found"}));
}

TEST(ConditionReportTest, StepTellsOfFilesThatCannotBeWritten) {
  KeptLines kept;
  ConditionReport report(kept);
  MemoryFileSystem files;
  FixedClock clock({2000, 4, 10, 14, 30, 20});
  // Opens are counted over the whole file system, not by file, so these numbers rest on the step
  // opening the now-playing file before the log.
  files.FailNth(FileOp::Open, 1, 5);  // the now-playing file, first change
  files.FailNth(FileOp::Open, 2, 5);  // the play log, both opens
  files.FailNth(FileOp::Open, 3, 5);
  RecorderArguments arguments = RecorderArgumentsFromWords({"np.txt", "", "", "", "play.log"});
  ScriptedTitles titles({"A", "A", "B", "C"});
  NowPlayingLine line;
  // The step is handed no report itself; it reaches this one through the line.
  line.report = &report;
  SampleStep step(arguments, titles, files, clock, line);
  for (int i = 0; i < 4; ++i) step.Run();
  EXPECT_EQ(kept.lines, (Lines{"plogd: cannot write the now-playing file np.txt [5]",
                               "plogd: cannot append to the play log play.log [5]",
                               "plogd: the now-playing file np.txt is written again",
                               "plogd: the play log play.log is appended to again"}));
}

}  // namespace
