#include "recorder/sample_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/recorder/recorder_fakes.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

// 10 April 2000, 14:30:20.
constexpr DateTimeParts kNow = {2000, 4, 10, 14, 30, 20};
constexpr uint32_t kNowStamp = 0x288A73CA;

class SampleStepTest : public ::testing::Test {
 protected:
  SampleStepTest() : clock_(kNow) {}

  // Runs one step per title of the script; with titles as shown, in the
  // UTF-8 form, the arguments taken as they are.
  void RunSteps(const std::vector<std::string>& words, const std::vector<std::string>& titles,
                const std::vector<std::string>& shown = {}) {
    arguments_ = RecorderArgumentsFromWords(words);
    titles_ = std::make_unique<ScriptedTitles>(titles, shown);
    NowPlayingLine line;
    if (!shown.empty()) {
      line.form = LineForm::Utf8;
      line.before_title = ShownText(arguments_.before_title.view());
      line.after_title = ShownText(arguments_.after_title.view());
      line.no_title_line = ShownText(arguments_.no_title_line.view());
    }
    step_ = std::make_unique<SampleStep>(arguments_, *titles_, files_, clock_, line);
    for (size_t i = 0; i < titles.size(); ++i) step_->Run();
  }
  std::string Contents(const std::string& name) {
    return files_.Contents(name).value_or("<absent>");
  }

  MemoryFileSystem files_;
  FixedClock clock_;
  RecorderArguments arguments_;
  std::unique_ptr<ScriptedTitles> titles_;
  std::unique_ptr<SampleStep> step_;
};

const std::vector<std::string> kAllArguments = {"np.txt", "Now: ", " *", "silence", "play.log"};

TEST_F(SampleStepTest, FirstStepWithAPieceWritesTheLineAndAppendsThePlay) {
  RunSteps(kAllArguments, {"Artist - Title"});
  EXPECT_EQ(Contents("np.txt"), "Now: Artist - Title *\r\n");
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "Artist - Title"));
  EXPECT_EQ(step_->last_title(), ShortText("Artist - Title"));
  // The line goes out in one write; the record in one of its own.
  EXPECT_EQ(files_.WriteSizes(), (std::vector<size_t>{23, 19}));
  EXPECT_EQ(files_.OpenHandles(), 0u);
  // The stamp: the date from one reading of the clock, the time from another.
  EXPECT_EQ(clock_.readings(), 2);
}

TEST_F(SampleStepTest, FirstStepWithoutAPieceWritesTheNoTitleLineOnly) {
  RunSteps(kAllArguments, {""});
  EXPECT_EQ(Contents("np.txt"), "silence\r\n");
  EXPECT_FALSE(files_.Exists("play.log"));
  EXPECT_TRUE(step_->last_title().empty());
  EXPECT_EQ(clock_.readings(), 0);
}

TEST_F(SampleStepTest, FirstTitleEqualToTheStartValueIsNoChange) {
  RunSteps(kAllArguments, {"<plog>"});
  EXPECT_EQ(files_.OpenCount(), 0);
}

TEST_F(SampleStepTest, MissingArgumentsGiveTheBareTitleAndNoLog) {
  RunSteps({"np.txt"}, {"Song"});
  EXPECT_EQ(Contents("np.txt"), "Song\r\n");
  EXPECT_EQ(files_.OpenCount(), 1);  // no play log is opened or created

  RunSteps({"np.txt"}, {""});
  EXPECT_EQ(Contents("np.txt"), "\r\n");
}

TEST_F(SampleStepTest, AnEmptyPlayLogArgumentIsNoPlayLog) {
  // A word can never be empty; an argument list with a gap can be made only
  // here, and it must not reach the file system as an empty name.
  RunSteps({"np.txt", "", "", "", ""}, {"Song"});
  EXPECT_EQ(files_.OpenCount(), 1);
}

TEST_F(SampleStepTest, SameTitleAgainTouchesNothing) {
  RunSteps(kAllArguments, {"A", "A", "A"});
  EXPECT_EQ(files_.OpenCount(), 3);  // the now-playing file, and the log twice
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "A"));
  EXPECT_EQ(clock_.readings(), 2);
}

TEST_F(SampleStepTest, TitleThatGoesAndComesBackIsPlayedTwice) {
  arguments_ = RecorderArgumentsFromWords(kAllArguments);
  ScriptedTitles titles({"A", "", "", "A"});
  SampleStep step(arguments_, titles, files_, clock_);
  step.Run();
  EXPECT_EQ(Contents("np.txt"), "Now: A *\r\n");
  step.Run();
  EXPECT_EQ(Contents("np.txt"), "silence\r\n");
  step.Run();
  clock_.Set({2000, 4, 10, 14, 31, 0});
  step.Run();
  EXPECT_EQ(Contents("np.txt"), "Now: A *\r\n");
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "A") + RecordBytes(0x288A73E0, "A"));
}

TEST_F(SampleStepTest, TitlesThatDifferInLetterCaseAreDifferent) {
  RunSteps(kAllArguments, {"abc", "ABC", "ABC"});
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "abc") + RecordBytes(kNowStamp, "ABC"));
}

TEST_F(SampleStepTest, NowPlayingFileThatCannotBeCreatedStillLetsThePlayBeRecorded) {
  files_.FailNth(FileOp::Open, 1);
  RunSteps(kAllArguments, {"A", "A", "B"});
  EXPECT_EQ(Contents("np.txt"), "Now: B *\r\n");
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "A") + RecordBytes(kNowStamp, "B"));
  EXPECT_EQ(files_.OpenHandles(), 0u);
}

TEST_F(SampleStepTest, FailedOrShortLineWriteStillLetsThePlayBeRecorded) {
  files_.CutNthWrite(1, 4);  // the first line in two writes, then record A
  files_.FailNth(FileOp::Write, 4);
  RunSteps(kAllArguments, {"A", "B"});
  // The second line write is refused: the file keeps the first line.
  EXPECT_EQ(Contents("np.txt"), "Now: A *\r\n");
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "A") + RecordBytes(kNowStamp, "B"));
  EXPECT_EQ(files_.OpenHandles(), 0u);
}

TEST_F(SampleStepTest, CutLineWriteGoesOnAndAnEmptyOneLeavesTheRestUnwritten) {
  files_.CutNthWrite(1, 4);
  RunSteps(kAllArguments, {"A"});
  EXPECT_EQ(Contents("np.txt"), "Now: A *\r\n");
  EXPECT_EQ(files_.WriteSizes().front(), 4u);

  files_ = MemoryFileSystem();
  files_.CutNthWrite(1, 0);
  RunSteps(kAllArguments, {"A"});
  EXPECT_EQ(Contents("np.txt"), "");
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "A"));
}

// Every call of a step refused in turn, once and then from there on: the log
// ends with exactly its records or one whole new one more, and the
// now-playing file holds its old line or the new one, never a part of either.
TEST_F(SampleStepTest, AnyCallRefusedLeavesTheLogAndTheLineWhole) {
  const std::string kEarlier = RecordBytes(kNowStamp, "A");
  for (int op = 0; op < static_cast<int>(FileOp::kCount); ++op) {
    for (int n = 1; n <= 6; ++n) {
      for (bool from_then_on : {false, true}) {
        SCOPED_TRACE(testing::Message() << "op " << op << ", call " << n
                                        << (from_then_on ? " and every later one" : " only"));
        files_ = MemoryFileSystem();
        arguments_ = RecorderArgumentsFromWords(kAllArguments);
        titles_ = std::make_unique<ScriptedTitles>(std::vector<std::string>{"A", "B"});
        SampleStep step(arguments_, *titles_, files_, clock_, NowPlayingLine());
        step.Run();
        ASSERT_EQ(Contents("np.txt"), "Now: A *\r\n");
        ASSERT_EQ(Contents("play.log"), kEarlier);
        // The calls of the first step are not counted against the second.
        const FileOp failing = static_cast<FileOp>(op);
        const int done = files_.CallCount(failing);
        if (from_then_on) {
          files_.FailFrom(failing, done + n);
        } else {
          files_.FailNth(failing, done + n);
        }
        step.Run();
        const std::string log = Contents("play.log");
        EXPECT_TRUE(log == kEarlier || log == kEarlier + RecordBytes(kNowStamp, "B"))
            << testing::PrintToString(log);
        const std::string line = Contents("np.txt");
        EXPECT_TRUE(line == "Now: A *\r\n" || line == "Now: B *\r\n")
            << testing::PrintToString(line);
        EXPECT_EQ(files_.OpenHandles(), 0u);
      }
    }
  }
}

TEST_F(SampleStepTest, LostRecordIsNotRetried) {
  files_.SetReadOnly("play.log");
  files_.SetContents("play.log", "");
  RunSteps(kAllArguments, {"A", "A"});
  EXPECT_EQ(Contents("play.log"), "");
  EXPECT_EQ(files_.OpenCount(), 3);  // the line, and the two attempts on the log
}

TEST_F(SampleStepTest, FinalStepAfterAPieceWritesTheNoTitleLineOnly) {
  RunSteps(kAllArguments, {"A", ""});
  EXPECT_EQ(Contents("np.txt"), "silence\r\n");
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "A"));
}

TEST_F(SampleStepTest, TooLongFileNamesAreNeverOpened) {
  const std::string too_long(256, 'n');
  files_.SetContents("play.log", "");  // opened at the first attempt
  RunSteps({too_long, "", "", "", "play.log"}, {"A"});
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "A"));
  EXPECT_EQ(files_.OpenCount(), 1);

  RunSteps({"np.txt", "", "", "", too_long}, {"B"});
  EXPECT_EQ(Contents("np.txt"), "B\r\n");
  EXPECT_EQ(files_.OpenCount(), 2);
}

TEST_F(SampleStepTest, LongestLineIsWrittenWhole) {
  const std::string before(255, 'b'), after(255, 'a'), title(255, 't');
  RunSteps({"np.txt", before, after}, {title});
  EXPECT_EQ(Contents("np.txt"), before + title + after + "\r\n");
}

// In the UTF-8 form the line shows the title as the player shows it, with no
// byte-order mark and none of the stored form's replacements; the play log
// keeps the stored form.
TEST_F(SampleStepTest, Utf8LineShowsTheTitleAsShownAndTheLogKeepsTheStoredForm) {
  struct Case {
    const char* name;
    std::string stored, shown;
  };
  const Case kCases[] = {
      {"accented", "Caf\x82", "Caf\xC3\xA9"},
      {"Cyrillic", "\x8A\xA8\xAD\xAE", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE"},
      {"Japanese", "???", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"a byte the stored form replaces", "Voilp H", "Voil\xC3\xA0 \xC2\x8D"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    files_ = MemoryFileSystem();
    RunSteps({"np.txt", "\xE2\x96\xB6 ", " \xE2\x99\xAA", "\xE2\x80\x94", "play.log"},
             {c.stored, ""}, {c.shown, ""});
    EXPECT_EQ(files_.WriteSizes().front(), 4 + c.shown.size() + 4 + 2);
    EXPECT_EQ(Contents("np.txt"), "\xE2\x80\x94\r\n");
    EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, c.stored));
  }
  files_ = MemoryFileSystem();
  RunSteps({"np.txt", "> "}, {"Caf\x82"}, {"Caf\xC3\xA9"});
  EXPECT_EQ(Contents("np.txt"), "> Caf\xC3\xA9\r\n");
}

TEST_F(SampleStepTest, Utf8LineFollowsATitleThatChangesOnlyAsShown) {
  // Two titles that the ANSI code page gives alike: the line follows the
  // second, and the log keeps one play of what it stores, as in the OEM form.
  RunSteps(kAllArguments, {"??", "??", "??"},
           {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE4\xB8\xAD\xE5\x9B\xBD", "\xE4\xB8\xAD\xE5\x9B\xBD"});
  EXPECT_EQ(Contents("np.txt"), "Now: \xE4\xB8\xAD\xE5\x9B\xBD *\r\n");
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "??"));

  files_ = MemoryFileSystem();
  RunSteps(kAllArguments, {"??", "??"});
  EXPECT_EQ(Contents("play.log"), RecordBytes(kNowStamp, "??"));
}

TEST_F(SampleStepTest, Utf8LineOfTheLongestPiecesIsWrittenWhole) {
  const std::string piece = [] {
    std::string text;
    for (int i = 0; i < 255; ++i) text += "\xE2\x82\xAC";  // 765 bytes
    return text;
  }();
  arguments_ = RecorderArgumentsFromWords({"np.txt"});
  NowPlayingLine line;
  line.form = LineForm::Utf8;
  line.before_title = ShownText(piece);
  line.after_title = ShownText(piece);
  ScriptedTitles titles({"x"}, {piece + "more"});
  SampleStep step(arguments_, titles, files_, clock_, line);
  step.Run();
  EXPECT_EQ(Contents("np.txt"), piece + piece + piece + "\r\n");
  EXPECT_EQ(LongestLine(LineForm::Utf8), 3u * 765 + 2);
}

}  // namespace
