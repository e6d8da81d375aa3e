#include "recorder/recorder_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "recorder/combined_title_source.h"
#include "recorder/window_title_source.h"
#include "tests/recorder/recorder_fakes.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/listen_events.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

using Calls = std::vector<std::string>;

class RecorderRunTest : public ::testing::Test {
 protected:
  RecorderRunTest() : clock_({2000, 4, 10, 14, 30, 20}) {}

  int Run(const std::vector<std::string>& words, ScriptedWindow& window) {
    WindowTitleSource window_titles(window, code_page_);
    // As plogd combines its sources.
    CombinedTitleSource titles(SourceChoice::Window, {&window_titles});
    titles.set_read_every_source(words.size() >= 6);
    RecorderPlatform platform{events_,      titles,     files_,  clock_,  code_page_,
                              now_playing_, line_form_, nullptr, &lines_, &log_lock_};
    platform.tell_hand_over = tell_hand_over_;
    return RunRecorder(words, platform);
  }
  int Run(const std::vector<std::string>& words) {
    ScriptedWindow no_reads({});
    return Run(words, no_reads);
  }

  // The file in memory, rewritten in place.
  class MemoryNowPlaying : public NowPlayingFile {
   public:
    explicit MemoryNowPlaying(MemoryFileSystem& files) : files_(files) {}
    IoResult Replace(const ShortText& name, std::string_view line, const ShortText& log) override {
      return RewriteNowPlaying(files_, name, line, log);
    }

   private:
    MemoryFileSystem& files_;
  };

  FakeStopEvent events_;
  MappedCodePage code_page_;
  MemoryFileSystem files_;
  FixedClock clock_;
  MemoryNowPlaying now_playing_{files_};
  LineForm line_form_ = LineForm::Oem;
  ScriptedLogLock log_lock_;
  KeptLines lines_;
  bool tell_hand_over_ = false;
};

TEST_F(RecorderRunTest, NoArgumentsEndsAtOnce) {
  EXPECT_EQ(Run({}), 255);
  EXPECT_TRUE(events_.calls.empty());
}

TEST_F(RecorderRunTest, StopCommandWithoutRecorder) {
  EXPECT_EQ(Run({"/U"}), 252);
  EXPECT_EQ(events_.calls, (Calls{"open none"}));
}

TEST_F(RecorderRunTest, StopCommandSignalsTheRunningRecorder) {
  for (const char* command : {"/U", "/u"}) {
    SCOPED_TRACE(command);
    events_.calls.clear();
    events_.opens = {true};
    EXPECT_EQ(Run({command, "np.txt"}), 254);
    EXPECT_EQ(events_.calls.size(), 3u);
    EXPECT_EQ(events_.calls[1].substr(0, 6), "signal");
    EXPECT_EQ(events_.calls[2].substr(0, 5), "close");
  }
  EXPECT_EQ(files_.OpenCount(), 0);
}

TEST_F(RecorderRunTest, OtherFormsOfTheStopCommandNameTheNowPlayingFile) {
  for (const char* name : {"-U", "/UU", "/x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run({name, "", "", "idle"}), 0);
    EXPECT_EQ(files_.Contents(name), "idle\r\n");
  }
}

TEST_F(RecorderRunTest, HandsOverThenSamplesUntilSignalledAndRunsTheFinalStep) {
  events_.opens = {true, true};
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::TimedOut, WaitOutcome::TimedOut,
                   WaitOutcome::Signalled};
  ScriptedWindow window({"1. A - Winamp", "1. A - Winamp", "1. B - Winamp"});
  EXPECT_EQ(Run({"np.txt", "", "", "idle", "play.log"}, window), 0);
  EXPECT_EQ(events_.calls, (Calls{"open 1", "signal 1", "close 1", "sleep 1000",  //
                                  "open 2", "signal 2", "close 2", "sleep 1000",  //
                                  "open none", "create 3", "install 3",           //
                                  "wait 1000 3", "wait 1000 3", "wait 1000 3", "wait 1000 3",
                                  "remove", "close 3"}));
  EXPECT_EQ(window.reads(), 3u);  // the final step does not look for the window
  EXPECT_EQ(files_.Contents("np.txt"), "idle\r\n");
  const uint32_t stamp = 0x288A73CA;
  EXPECT_EQ(files_.Contents("play.log"), RecordBytes(stamp, "A") + RecordBytes(stamp, "B"));
}

TEST_F(RecorderRunTest, EventCreatedAtTheSameMomentByAnotherIsHandedOverToo) {
  events_.opens = {false, true};
  events_.creates = {CreateOutcome::AlreadyExists};
  EXPECT_EQ(Run({"np.txt"}), 0);
  EXPECT_EQ(events_.calls, (Calls{"open none", "exists 1", "close 1", "open 2", "signal 2",
                                  "close 2", "sleep 1000", "open none", "create 3", "install 3",
                                  "wait 1000 3", "remove", "close 3"}));
}

TEST_F(RecorderRunTest, EventThatCannotBeCreatedEndsBeforeAnyStep) {
  events_.creates = {CreateOutcome::Failed};
  EXPECT_EQ(Run({"np.txt"}), 253);
  EXPECT_EQ(events_.calls, (Calls{"open none", "create failed"}));
  EXPECT_EQ(files_.OpenCount(), 0);
}

// Another recorder's lock on the log, at the start or on the first append
// to a log that both found missing: the recorder ends, appends nothing more
// and leaves the now-playing file to the other.
TEST_F(RecorderRunTest, ALogThatAnotherRecorderHoldsEndsTheRecorder) {
  log_lock_.calls = &events_.calls;
  const std::string earlier = RecordBytes(0x288A73CA, "earlier");
  files_.SetContents("play.log", earlier);
  log_lock_.takes = {LogLock::HeldByAnother};
  EXPECT_EQ(Run({"np.txt", "", "", "idle", "play.log"}), 253);
  EXPECT_EQ(events_.calls, (Calls{"open none", "create 1", "lock play.log taken", "close 1"}));
  EXPECT_FALSE(files_.Exists("np.txt"));
  EXPECT_EQ(files_.Contents("play.log"), earlier);

  events_.calls.clear();
  log_lock_.takes = {LogLock::Unlocked, LogLock::Unlocked, LogLock::HeldByAnother};
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::TimedOut};
  ScriptedWindow window({"1. A - Winamp", "2. B - Winamp"});
  EXPECT_EQ(Run({"np.txt", "", "", "idle", "new.log"}, window), 253);
  EXPECT_EQ(events_.calls,
            (Calls{"open none", "create 2", "lock new.log unlocked", "install 2", "wait 1000 2",
                   "lock new.log unlocked", "lock new.log taken", "release", "remove", "close 2"}));
  EXPECT_EQ(files_.Contents("np.txt"), "A\r\n") << "no final step";
  EXPECT_EQ(files_.Contents("new.log"), RecordBytes(0x288A73CA, "A"));
  EXPECT_EQ(window.reads(), 1u);
}

// Without a play log the listen log keeps two recorders apart.
TEST_F(RecorderRunTest, WithoutAPlayLogTheListenLogIsLocked) {
  log_lock_.calls = &events_.calls;
  log_lock_.takes = {LogLock::HeldByAnother};
  EXPECT_EQ(Run({"np.txt", "", "", "idle", "", "listen.log"}), 253);
  EXPECT_EQ(events_.calls, (Calls{"open none", "create 1", "lock listen.log taken", "close 1"}));
  EXPECT_EQ(lines_.lines, std::vector<std::string>{"plogd: another recorder appends to the "
                                                   "listen log listen.log; this one ends"});
  EXPECT_FALSE(files_.Exists("listen.log"));

  events_ = FakeStopEvent();
  events_.calls.clear();
  log_lock_.takes = {LogLock::Unlocked, LogLock::Unlocked, LogLock::HeldByAnother};
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::TimedOut};
  const std::string kText = "1. A - B - Winamp";
  ScriptedWindow window({kText, "2. C - D - Winamp"}, {kText, "2. C - D - Winamp"});
  EXPECT_EQ(Run({"np.txt", "", "", "idle", "", "new.log"}, window), 253);
  EXPECT_EQ(events_.calls,
            (Calls{"open none", "create 1", "lock new.log unlocked", "install 1", "wait 1000 1",
                   "lock new.log unlocked", "lock new.log taken", "release", "remove", "close 1"}));
  EXPECT_EQ(files_.Contents("np.txt"), "A - B\r\n") << "no final step";
  EXPECT_EQ(Kinds(ReadListens(files_, "new.log")), "begin") << "the line before it was taken";
}

// The recorder handed over to lets go of the log before its event, so that
// the next one finds the log free once the event is gone.
TEST_F(RecorderRunTest, TheLogIsLetGoBeforeTheEvent) {
  log_lock_.calls = &events_.calls;
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::Signalled};
  ScriptedWindow window({"1. A - Winamp"});
  EXPECT_EQ(Run({"np.txt", "", "", "idle", "play.log"}, window), 0);
  EXPECT_EQ(events_.calls, (Calls{"open none", "create 1", "lock play.log held", "install 1",
                                  "wait 1000 1", "lock play.log held", "lock play.log held",
                                  "wait 1000 1", "release", "remove", "close 1"}));
  EXPECT_EQ(files_.Contents("np.txt"), "idle\r\n");
}

TEST_F(RecorderRunTest, StopWithinTheFirstSecondRunsOnlyTheFinalStep) {
  // The start value of the last title differs from the empty title.
  EXPECT_EQ(Run({"np.txt", "<", ">", "stopped", "play.log"}), 0);
  EXPECT_EQ(files_.Contents("np.txt"), "stopped\r\n");
  EXPECT_FALSE(files_.Exists("play.log"));
}

TEST_F(RecorderRunTest, TooLongWordsNameNoFileAndCutTexts) {
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::Signalled};
  ScriptedWindow window({"1. A - Winamp"});
  const std::string too_long(256, 'n');
  EXPECT_EQ(Run({too_long, std::string(256, '<'), "", "", too_long}, window), 0);
  EXPECT_EQ(files_.OpenCount(), 0);

  files_.SetContents("np.txt", "");
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::Signalled};
  ScriptedWindow again({"1. A - Winamp"});
  EXPECT_EQ(Run({"np.txt", std::string(256, '<')}, again), 0);
  EXPECT_EQ(files_.Contents("np.txt"), "\r\n");  // the final step's line
  EXPECT_EQ(files_.WriteSizes().front(), 255u + 1 + 2);
}

// The now-playing file is emptied at the first change of title: where that
// could cost the play log, the recorder ends before the hand-over.
TEST_F(RecorderRunTest, ANowPlayingFileThatCouldCostThePlayLogEndsTheStart) {
  const std::string kLog = RecordBytes(0x288A73CA, "abc");
  const std::string kLongestLine(3 * 255 + 2, 'x');
  const std::vector<std::vector<std::string>> kRefused = {
      {"play.log", "Now: ", "", "Nothing", "play.log"},  // the log by its own name
      {"new.log", "", "", "", "new.log"},                // a log not made yet, twice
      {"./new.log", "", "", "", "new.log"},              // ...by two spellings
      {"sub/../new.log", "", "", "", "./new.log"},
      {"link.log", "", "", "", "play.log"},  // the log by a link
      // A symbolic link to a log not made yet, or a log that is a link to a
      // now-playing file not made yet: the first write would make the log.
      {"to-new.txt", "", "", "", "new.log"},
      {"to-dot-new.txt", "", "", "", "new.log"},
      {"fresh.txt", "", "", "", "to-fresh.log"},
      {"folder"},
      {"long.txt"},  // longer than any now-playing line
      {"long.txt", "", "", "", "play.log"},
  };
  for (const auto& words : kRefused) {
    SCOPED_TRACE(words[0] + " " + words.back());
    files_ = MemoryFileSystem();
    files_.SetContents("play.log", kLog);
    files_.AddLink("link.log", "play.log");
    files_.AddLink("to-new.txt", "new.log");
    files_.AddLink("to-dot-new.txt", "./new.log");
    files_.AddLink("to-fresh.log", "fresh.txt");
    files_.AddFolder("folder");
    // The memory's names are flat: links stand for the system's reading of them.
    files_.AddFolder(".");
    files_.AddFolder("sub");
    files_.AddLink("./.", ".");
    files_.AddLink("sub/../.", ".");
    files_.SetContents("long.txt", kLongestLine + "x");
    events_ = FakeStopEvent();
    EXPECT_EQ(Run(words), 255);
    EXPECT_EQ(events_.calls, Calls{}) << "no hand-over";
    EXPECT_EQ(files_.OpenCount(), 0);
    EXPECT_EQ(files_.Contents("play.log"), kLog);
    EXPECT_EQ(files_.Contents("long.txt"), kLongestLine + "x");
    EXPECT_FALSE(files_.Exists("new.log"));
    EXPECT_FALSE(files_.Exists("fresh.txt"));
  }
}

// The listen log gets the play log's protections, and a file that is there
// already must be a listen log: the recorder appends to it and mends its end.
TEST_F(RecorderRunTest, AListenLogThatCouldCostAFileEndsTheStart) {
  const std::string kLog = RecordBytes(0x288A73CA, "abc");
  struct Case {
    std::vector<std::string> words;
    const char* line;
  };
  const Case kCases[] = {
      {{"np.txt", "", "", "", "play.log", "np.txt"}, "plogd: np.txt is the now-playing file too"},
      {{"np.txt", "", "", "", "play.log", "to-np.txt"},
       "plogd: to-np.txt is the now-playing file too"},
      {{"np.txt", "", "", "", "play.log", "play.log"}, "plogd: play.log is the play log too"},
      {{"np.txt", "", "", "", "play.log", "link.log"}, "plogd: link.log is the play log too"},
      {{"np.txt", "", "", "", "new.log", "./new.log"}, "plogd: ./new.log is the play log too"},
      {{"new.txt", "", "", "", "", "./new.txt"}, "plogd: ./new.txt is the now-playing file too"},
      {{"np.txt", "", "", "", "", "folder"}, "plogd: folder is a folder, a device or a pipe"},
      {{"np.txt", "", "", "", "", "fifo"}, "plogd: fifo is a folder, a device or a pipe"},
      {{"np.txt", "", "", "", "", "play.log"}, "plogd: play.log is neither empty nor a listen log"},
      {{"np.txt", "", "", "", "", "notes.txt"},
       "plogd: notes.txt is neither empty nor a listen log"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.words[0] + " " + c.words[4] + " " + c.words[5]);
    files_ = MemoryFileSystem();
    files_.SetContents("np.txt", "Now\r\n");
    files_.SetContents("play.log", kLog);
    files_.SetContents("notes.txt", "Notes\n");
    files_.AddLink("to-np.txt", "np.txt");
    files_.AddLink("link.log", "play.log");
    files_.AddFolder("folder");
    files_.SetDeviceOrPipe("fifo");
    files_.AddFolder(".");
    files_.AddLink("./.", ".");
    events_ = FakeStopEvent();
    lines_.lines.clear();
    EXPECT_EQ(Run(c.words), 255);
    EXPECT_EQ(events_.calls, Calls{}) << "no hand-over";
    EXPECT_EQ(lines_.lines, std::vector<std::string>{std::string(c.line) + "; nothing is written"});
    EXPECT_EQ(files_.Contents("np.txt"), "Now\r\n");
    EXPECT_EQ(files_.Contents("play.log"), kLog);
    EXPECT_EQ(files_.Contents("notes.txt"), "Notes\n");
    EXPECT_FALSE(files_.Exists("new.log"));
    EXPECT_FALSE(files_.Exists("new.txt"));
  }
}

TEST_F(RecorderRunTest, AnEmptyOrAbsentListenLogIsTaken) {
  for (const char* before : {"absent", "empty"}) {
    SCOPED_TRACE(before);
    files_ = MemoryFileSystem();
    if (std::string(before) == "empty") files_.SetContents("listen.log", "");
    events_ = FakeStopEvent();
    EXPECT_EQ(Run({"np.txt", "", "", "stopped", "play.log", "listen.log"}), 0);
    EXPECT_EQ(files_.Contents("np.txt"), "stopped\r\n");
    EXPECT_TRUE(lines_.lines.empty());
  }
}

// Said only where a person reads standard error, and only after a hand-over.
TEST_F(RecorderRunTest, AStartByHandTellsThatItTookOver) {
  const std::string kLine =
      "plogd: took over from the recorder that was running; it has stopped, and this one "
      "records until plogd /U (systemctl --user start plogd starts the background one again)";
  struct Case {
    bool by_hand;
    bool running;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {{true, true, {kLine}}, {true, false, {}}, {false, true, {}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.by_hand) + " " + std::to_string(c.running));
    events_ = FakeStopEvent();
    events_.opens = {c.running};
    lines_.lines.clear();
    tell_hand_over_ = c.by_hand;
    EXPECT_EQ(Run({"np.txt"}), 0);
    EXPECT_EQ(lines_.lines, c.lines);
  }
}

// The recorder handed over from writes the played time so far, and the next
// one, finding the same track playing, carries the same listen on; the play
// log is as it is without a listen log.
TEST_F(RecorderRunTest, AHandOverMidTrackIsOneListen) {
  const int64_t kStart = 1798250400000;  // 2026-12-26 02:00 UTC
  clock_.SetUtc({kStart, 60});
  clock_.set_utc_step_ms(1000);  // a second for each reading
  const std::vector<std::string> kWords = {"np.txt", "", "", "idle", "play.log", "listen.log"};
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::TimedOut, WaitOutcome::Signalled};
  const std::string kText = "1. Artist - Title - Winamp";
  ScriptedWindow first({kText, kText}, {kText, kText});
  EXPECT_EQ(Run(kWords, first), 0);
  events_ = FakeStopEvent();
  events_.opens = {false};
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::Signalled};
  ScriptedWindow next({kText}, {kText});
  EXPECT_EQ(Run(kWords, next), 0);

  const std::vector<ListenEvent> events = ReadListens(files_, "listen.log");
  ASSERT_EQ(events.size(), 4u);
  // Each run reads the clock at its start, at each step and at its stop.
  struct Expected {
    ListenEventKind kind;
    int64_t time_ms;
    int64_t played_ms;
  };
  const Expected kExpected[] = {{ListenEventKind::Begin, kStart + 1000, 0},
                                {ListenEventKind::Stop, kStart + 3000, 2000},
                                {ListenEventKind::Resume, kStart + 5000, 2000},
                                {ListenEventKind::Stop, kStart + 6000, 3000}};
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].kind, kExpected[i].kind);
    EXPECT_EQ(events[i].id, kStart + 1000);
    EXPECT_EQ(events[i].time.utc_ms, kExpected[i].time_ms);
    EXPECT_EQ(events[i].time.offset_minutes, 60);
    EXPECT_EQ(events[i].played_ms, kExpected[i].played_ms);
  }
  const ListenEvent& begin = events[0];
  EXPECT_EQ(begin.player_key, "Winamp v1.x");
  EXPECT_EQ(begin.source, "window");
  EXPECT_EQ(begin.artist, "Artist");
  EXPECT_EQ(begin.title, "Title");
  EXPECT_TRUE(begin.split);
  EXPECT_EQ(begin.shown, "Artist - Title");
  EXPECT_EQ(begin.stored, "Artist - Title");
  const uint32_t stamp = 0x288A73CA;
  EXPECT_EQ(files_.Contents("play.log"),
            RecordBytes(stamp, "Artist - Title") + RecordBytes(stamp, "Artist - Title"));
}

// Two new names of the same last part in two folders, or of two last parts
// that the file names' rule tells apart (case, under the fake's Linux rule),
// are two files.
TEST_F(RecorderRunTest, NewNamesOfTwoFilesAreANowPlayingFileAndALog) {
  const std::vector<std::vector<std::string>> kAllowed = {
      {"sub/new.log", "", "", "stopped", "new.log"},
      {"new.log", "", "", "stopped", "sub/new.log"},
      {"NEW.LOG", "", "", "stopped", "new.log"},
      {"new.log", "", "", "stopped", "gone/../new.log"},  // a folder that is not there
  };
  for (const auto& words : kAllowed) {
    SCOPED_TRACE(words[0] + " " + words.back());
    files_ = MemoryFileSystem();
    files_.AddFolder(".");
    files_.AddFolder("sub");
    files_.AddLink("sub/.", "sub");
    events_ = FakeStopEvent();
    EXPECT_EQ(Run(words), 0);
    EXPECT_EQ(files_.Contents(words[0]), "stopped\r\n");
  }
}

TEST_F(RecorderRunTest, ADeviceANewFileOrAnEarlierLineIsANowPlayingFile) {
  const std::string kLongestLine(3 * 255 + 2, 'x');
  for (const char* before : {"absent", "device", "longest line"}) {
    SCOPED_TRACE(before);
    files_ = MemoryFileSystem();
    files_.SetContents("play.log", RecordBytes(0x288A73CA, "abc"));
    if (std::string(before) == "device") files_.SetDeviceOrPipe("np.txt");
    if (std::string(before) == "longest line") files_.SetContents("np.txt", kLongestLine);
    events_ = FakeStopEvent();
    EXPECT_EQ(Run({"np.txt", "", "", "stopped", "play.log"}), 0);
    EXPECT_EQ(files_.Contents("np.txt"), "stopped\r\n");
  }
}

// A write cut after 7 bytes whose cut-back and whose rest are refused leaves a
// record cut short. The next recorder cuts it off after taking over and before its first
// step: one stopped at once runs only the final step, which appends nothing,
// and leaves the log whole. One that is not the running recorder never
// touches the log; the plays of a later one are read back.
TEST_F(RecorderRunTest, ARecordCutShortIsCutOffAtTheStart) {
  const std::string earlier = RecordBytes(0x288A73CA, "earlier");
  files_.SetContents("play.log", earlier);
  files_.CutNthWrite(2, 7);            // the now-playing line is the first write
  files_.FailNth(FileOp::CutBack, 2);  // the first cuts the now-playing line's tail
  files_.FailNth(FileOp::Write, 3);
  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::Signalled};
  ScriptedWindow first({"1. Artist - Title - Winamp"});
  EXPECT_EQ(Run({"np.txt", "", "", "", "play.log"}, first), 0);
  ASSERT_EQ(files_.Contents("play.log"),
            earlier + RecordBytes(0x288A73CA, "Artist - Title").substr(0, 7));

  events_.creates = {CreateOutcome::Failed};
  EXPECT_EQ(Run({"np.txt", "", "", "", "play.log"}), 253);
  events_.opens = {true};
  EXPECT_EQ(Run({"/U"}), 254);
  EXPECT_EQ(files_.Contents("play.log")->size(), earlier.size() + 7) << "not the running one";

  events_.waits = {WaitOutcome::Signalled};
  EXPECT_EQ(Run({"np.txt", "", "", "idle", "play.log"}), 0);
  EXPECT_EQ(files_.Contents("np.txt"), "idle\r\n");
  EXPECT_EQ(files_.Contents("play.log"), earlier) << "cut off before the first step";

  events_.waits = {WaitOutcome::TimedOut, WaitOutcome::TimedOut, WaitOutcome::TimedOut,
                   WaitOutcome::TimedOut, WaitOutcome::Signalled};
  ScriptedWindow next({"1. B - Winamp", "2. C - Winamp", "3. D - Winamp", "4. E - Winamp"});
  EXPECT_EQ(Run({"np.txt", "", "", "", "play.log"}, next), 0);
  const uint32_t stamp = 0x288A73CA;
  EXPECT_EQ(files_.Contents("play.log"), earlier + RecordBytes(stamp, "B") +
                                             RecordBytes(stamp, "C") + RecordBytes(stamp, "D") +
                                             RecordBytes(stamp, "E"));
}

}  // namespace
