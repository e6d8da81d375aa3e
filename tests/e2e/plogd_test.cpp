// The recorder plogd, run for real against the stand-in player. All cases run
// one after another: a recorder started by one would take over from another.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "recorder/stop_event.h"
#include "tests/e2e/plogd_test_support.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/scoped_variable.h"

namespace {

class PlogdTest : public PlogdWindowTest {
 protected:
  // Runs plogd to its end; it never writes to any console.
  int RunPlogd(const std::vector<std::string>& arguments) {
    ProgramResult result = RunProgram("plogd", arguments);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    return result.exit_code;
  }
};

TEST_F(PlogdTest, ExitCodesWithoutARecorder) {
  // On Linux with one line on standard error (plogd_telling_posix_test.cpp).
  EXPECT_EQ(RunProgram("plogd", {}).exit_code, 255);
  EXPECT_EQ(RunPlogd({"/U"}), 252);
  EXPECT_EQ(RunPlogd({"/u", "np.txt"}), 252);
}

// The now-playing file is emptied at the first change of title: the play log
// under argument 1 (also a log not made yet, by another spelling), a folder or
// a file longer than any now-playing line end the start with 255, and nothing
// is touched.
TEST_F(PlogdTest, ANowPlayingFileThatCouldCostThePlayLogEndsTheStart) {
  const std::string log = File("play.log"), link = File("link.log"), long_file = File("long.txt");
  const std::string history = std::string("\xCA\x73\x8A\x28\x03") + "abc";
  const std::string longer(3 * 255 + 3, 'x');
  ASSERT_TRUE(WriteWholeFile(log, history));
  ASSERT_TRUE(WriteWholeFile(long_file, longer));
  std::error_code error;
  std::filesystem::create_hard_link(log, link, error);
  ASSERT_FALSE(error) << error.message();
  const std::vector<std::vector<std::string>> kRefused = {
      {log, "Now: ", " ", "Nothing", log},
      {link, "Now: ", " ", "Nothing", log},
      {folder_, "Now: ", " ", "Nothing", log},
      {long_file},
      {JoinPath(File("."), "new.log"), "Now: ", " ", "Nothing", File("new.log")},
  };
  RunOptions options;
  options.timeout_ms = 5000;  // a recorder that started would run on
  for (const auto& arguments : kRefused) {
    SCOPED_TRACE(arguments[0]);
    ProgramResult run = RunProgram("plogd", arguments, options);
    EXPECT_EQ(run.exit_code, 255);
    EXPECT_EQ(ReadWholeFile(log), history);
    EXPECT_EQ(ReadWholeFile(long_file), longer);
    EXPECT_FALSE(std::filesystem::exists(File("new.log")));
  }
}

TEST_F(PlogdTest, RecordsTitleChangesAndHandsOverToALaterRecorder) {
  const std::string np = File("np.txt"), later_np = File("later.txt"), log = File("play.log");
  StandInPlayer decoy({"--class", "Winamp v1.y"});
  decoy.Show("1. Decoy - Winamp");
  StandInPlayer player;
  PackedDateTime earliest = StampNow();
  auto first = StartProgram("plogd", {np, "<", ">", "idle", log});
  ASSERT_NE(first, nullptr);
  // No window of the player's class yet: the first step writes argument 4.
  EXPECT_SHOWN(np, "idle\r\n");

  struct Change {
    std::string window_text;  // empty: the window is closed
    std::string line;
  };
  const Change kChanges[] = {
      {"1. Artist - Title - Winamp", "<Artist - Title>\r\n"},
      {"2. Artist - Title - Winamp [Paused]", "idle\r\n"},
      {"3. Artist - Title - Winamp", "<Artist - Title>\r\n"},
      {"4. artist - title - Winamp", "<artist - title>\r\n"},
      {"5. Caf\xE9 - Winamp", "<Caf\x82>\r\n"},  // in the OEM code page
      {"", "idle\r\n"},
      {"6. Last One - Winamp", "<Last One>\r\n"},
  };
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.window_text);
    player.Show(change.window_text);
    EXPECT_SHOWN(np, change.line);
  }

  auto later = StartProgram("plogd", {later_np, "[", "]", "off", log});
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(first->Wait(kOutcomeMs), 0);
  // The first recorder's final step, while a piece was showing.
  EXPECT_EQ(Shown(np), "idle\r\n");
  EXPECT_SHOWN(later_np, "[Last One]\r\n");
  player.Show("7. Next - Winamp");
  EXPECT_SHOWN(later_np, "[Next]\r\n");

  EXPECT_EQ(RunPlogd({"/u"}), 254);
  EXPECT_EQ(later->Wait(kOutcomeMs), 0);
  EXPECT_EQ(Shown(later_np), "off\r\n");
  PackedDateTime latest = StampNow();

  std::vector<Record> records = ReadRecords(log);
  EXPECT_EQ(Titles(records),
            (std::vector<std::string>{"Artist - Title", "Artist - Title", "artist - title",
                                      "Caf\x82", "Last One", "Last One", "Next"}));
  ExpectStampsWithin(records, earliest, latest);
}

// A log left ending inside a record (here 7 bytes of one, a write cut short
// whose cut-back failed) is cut back to its last whole record after the
// recorder takes over, so that its plays are read in step. With no player
// window the first step appends nothing: the cut is the start's alone.
TEST_F(PlogdTest, ARecordCutShortIsCutOffBeforeTheFirstStep) {
  const std::string np = File("np.txt"), log = File("play.log");
  const std::string whole = std::string("\xCA\x73\x8A\x28\x03") + "abc";
  const std::string torn = std::string("\xCA\x73\x8A\x28\x0E") + "Ar";  // of 19 bytes
  ASSERT_TRUE(WriteWholeFile(log, whole + torn));
  StandInPlayer player;
  auto recorder = StartProgram("plogd", {np, "<", ">", "idle", log});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np, "idle\r\n");
  EXPECT_EQ(ReadWholeFile(log), whole) << "cut off before the first step";
  player.Show("1. Artist - Title - Winamp");
  EXPECT_SHOWN(np, "<Artist - Title>\r\n");
  EXPECT_EQ(RunPlogd({"/u"}), 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  std::vector<Record> records = ReadRecords(log);
  EXPECT_EQ(Titles(records), (std::vector<std::string>{"abc", "Artist - Title"}));
  EXPECT_EQ(ReadWholeFile(log).value_or("").size(), whole.size() + 5 + 14);
}

// Another program appends to the log while the recorder runs (a tool that
// imports plays, a copy put back): a whole record it wrote stays, and a
// record it left cut short is cut off before the recorder's next one.
TEST_F(PlogdTest, AnOutsideWriterBesideTheRecorderLeavesTheLogInStep) {
  const std::string np = File("np.txt"), log = File("play.log");
  StandInPlayer player;
  auto recorder = StartProgram("plogd", {np, "<", ">", "idle", log});
  ASSERT_NE(recorder, nullptr);
  player.Show("1. Ours - One - Winamp");
  // The line is written before the record: wait for the record itself.
  ASSERT_TRUE(AwaitTitles(log, {"Ours - One"}));
  const std::string outside = RecordBytes(0x28A73CA, "Outside - Whole");
  const std::string torn = RecordBytes(0x28A73CB, "Outside - Torn").substr(0, 9);
  struct Write {
    std::string bytes;
    const char* next_title;
    std::vector<std::string> titles;  // of the log after the next title's record
  } writes[] = {
      {outside, "Ours - Two", {"Ours - One", "Outside - Whole", "Ours - Two"}},
      {torn, "Ours - Three", {"Ours - One", "Outside - Whole", "Ours - Two", "Ours - Three"}},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.next_title);
    std::ofstream(log, std::ios::binary | std::ios::app) << write.bytes;
    player.Show(std::string("2. ") + write.next_title + " - Winamp");
    EXPECT_TRUE(AwaitTitles(log, write.titles));
  }
  EXPECT_EQ(RunPlogd({"/u"}), 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_EQ(ReadWholeFile(log).value_or("").size(),
            5 * 4 + std::string("Ours - OneOutside - WholeOurs - TwoOurs - Three").size())
      << "the torn record was cut off";
}

// Killed at random moments while it starts, mends and appends, and started
// again: every whole record stays as it was, and the log reads on in step.
TEST_F(PlogdTest, AKillAtAnyMomentKeepsEveryWholeRecord) {
  const std::string np = File("np.txt"), log = File("play.log");
  StandInPlayer player;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment_ms(0, 2500);
  std::string kept;  // the log's whole records after the last kill
  for (int kill = 0; kill < 20; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    player.Show(std::to_string(kill) + ". Artist - Title " + std::to_string(kill) + " - Winamp");
    auto recorder = StartProgram("plogd", {np, "<", ">", "idle", log});
    ASSERT_NE(recorder, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
    recorder->Kill();
    recorder->Wait(kOutcomeMs);
    const std::string bytes = ReadWholeFile(log).value_or("");
    ASSERT_EQ(bytes.compare(0, kept.size(), kept), 0) << "a whole record was changed or lost";
    size_t end = 0;
    ParseRecords(bytes, &end);
    kept = bytes.substr(0, end);
  }
  auto recorder = StartProgram("plogd", {np, "<", ">", "idle", log});
  ASSERT_NE(recorder, nullptr);
  player.Show("99. Artist - Last - Winamp");
  EXPECT_SHOWN(np, "<Artist - Last>\r\n");
  EXPECT_EQ(RunPlogd({"/U"}), 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  ASSERT_EQ(ReadWholeFile(log).value_or("").compare(0, kept.size(), kept), 0);
  std::vector<Record> records = ReadRecords(log);  // fails on a record cut short
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().title, "Artist - Last");
  for (const Record& record : records) {
    EXPECT_EQ(record.title.rfind("Artist - ", 0), 0u) << "a record out of step: " << record.title;
  }
}

// Beside the play log, which is as it is without it, the listen log keeps each
// listen, whose Begin holds the window text split at its first " - " and the
// record written for it; a hand-over mid-track is one listen, stopped by the
// one recorder and resumed by the next.
TEST_F(PlogdTest, TheListenLogKeepsEachListenAcrossAHandOver) {
  const std::string np = File("np.txt"), log = File("play.log"), listens = File("listen.log");
  StandInPlayer player;
  player.Show("1. Artist - Title - Winamp");
  const std::vector<std::string> arguments = {np, "<", ">", "idle", log, listens};
  auto first = StartProgram("plogd", arguments);
  ASSERT_NE(first, nullptr);
  EXPECT_SHOWN(np, "<Artist - Title>\r\n");
  player.Show("2. Caf\xE9 - Ol\xE9 - Bis - Winamp");
  EXPECT_SHOWN(np, "<Caf\x82 - Ol\x82 - Bis>\r\n");
  auto later = StartProgram("plogd", arguments);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(first->Wait(kOutcomeMs), 0);
  EXPECT_SHOWN(np, "<Caf\x82 - Ol\x82 - Bis>\r\n");
  EXPECT_EQ(RunPlogd({"/U"}), 254);
  EXPECT_EQ(later->Wait(kOutcomeMs), 0);

  EXPECT_EQ(ReadWholeFile(listens).value_or("").rfind("{\"format\":\"plog listen log\"", 0), 0u);
  const std::vector<ListenEvent> events = ReadListens(listens);
  ASSERT_EQ(Kinds(events), "begin end begin stop resume stop");
  EXPECT_EQ(events[0].artist, "Artist");
  EXPECT_EQ(events[0].title, "Title");
  EXPECT_TRUE(events[0].split);
  EXPECT_EQ(events[0].stored, "Artist - Title");
  const ListenEvent& second = events[2];
  EXPECT_EQ(second.artist, "Caf\xC3\xA9");
  EXPECT_EQ(second.title, "Ol\xC3\xA9 - Bis");
  EXPECT_EQ(second.shown, "Caf\xC3\xA9 - Ol\xC3\xA9 - Bis");
  EXPECT_EQ(second.stored, "Caf\x82 - Ol\x82 - Bis");
  EXPECT_EQ(second.player_key, events[0].player_key);
  EXPECT_FALSE(second.player_key.empty());
  EXPECT_GT(second.id, events[0].id);
  for (size_t i = 3; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].id, second.id) << "one listen across the hand-over";
    EXPECT_GE(events[i].played_ms, events[i - 1].played_ms);
  }
  EXPECT_EQ(events[3].played_ms, events[4].played_ms) << "the hand-over is not played time";
  EXPECT_EQ(Titles(ReadRecords(log)),
            (std::vector<std::string>{"Artist - Title", "Caf\x82 - Ol\x82 - Bis",
                                      "Caf\x82 - Ol\x82 - Bis"}));
}

// The same with a listen log: killed in its start or in its first step, the
// recorder leaves every whole line of the listen log as it was, and the play
// log's records too; the next start mends a line cut short, and the log
// reads to its end.
TEST_F(PlogdTest, AKillAtAnyMomentKeepsEveryWholeListenLine) {
  const std::string np = File("np.txt"), log = File("play.log"), listens = File("listen.log");
  StandInPlayer player;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const std::vector<std::string> arguments = {np, "<", ">", "idle", log, listens};
  std::string kept_lines, kept_records;
  for (int kill = 0; kill < ListenLogKills(); ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    player.Show(std::to_string(kill) + ". Artist - Title " + std::to_string(kill / 2) +
                " - Winamp");
    auto recorder = StartProgram("plogd", arguments);
    ASSERT_NE(recorder, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(KillMomentMs(random)));
    recorder->Kill();
    recorder->Wait(kOutcomeMs);
    const std::string lines = ReadWholeFile(listens).value_or("");
    ASSERT_EQ(lines.compare(0, kept_lines.size(), kept_lines), 0) << "a whole line was changed";
    kept_lines = WholeLines(lines);
    const std::string records = ReadWholeFile(log).value_or("");
    ASSERT_EQ(records.compare(0, kept_records.size(), kept_records), 0);
    size_t end = 0;
    ParseRecords(records, &end);
    kept_records = records.substr(0, end);
  }
  auto recorder = StartProgram("plogd", arguments);
  ASSERT_NE(recorder, nullptr);
  player.Show("99. Artist - Last - Winamp");
  EXPECT_SHOWN(np, "<Artist - Last>\r\n");
  EXPECT_EQ(RunPlogd({"/U"}), 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  ASSERT_EQ(ReadWholeFile(listens).value_or("").compare(0, kept_lines.size(), kept_lines), 0);
  const std::vector<ListenEvent> events = ReadListens(listens);
  ExpectListensInStep(events);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back().kind, ListenEventKind::Stop);
  EXPECT_EQ(Titles(ReadRecords(log)).back(), "Artist - Last");
}

// In a folder that another member of the group may write to, a link to the
// play log or a second name of it put in the now-playing file's place after
// the first title never takes a line: the log keeps every record.
TEST_F(PlogdTest, ALinkToThePlayLogSwappedInNeverReachesTheLog) {
  namespace fs = std::filesystem;
  for (bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "a symbolic link" : "a hard link");
    std::error_code error;
    fs::remove(np_, error);
    fs::remove(log_, error);
    StandInPlayer player;
    player.Show("1. First - Winamp");
    auto recorder = StartProgram("plogd", {np_, "<", ">", "idle", log_});
    ASSERT_NE(recorder, nullptr);
    EXPECT_SHOWN(np_, "<First>\r\n");
    ASSERT_TRUE(Await([&] { return ReadRecords(log_).size() == 1; }));
    const std::string swap = File("swap");
    if (symbolic) {
      fs::create_symlink("play.log", swap, error);
    } else {
      fs::create_hard_link(log_, swap, error);
    }
    if (!error) fs::rename(swap, np_, error);
    const bool swapped = !error;
    if (swapped) {
      player.Show("1. Second - Winamp");
      EXPECT_TRUE(Await([&] { return ReadRecords(log_).size() == 2; }));
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the step's line too
    }
    EXPECT_EQ(RunPlogd({"/u"}), 254);
    EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
    if (!swapped) {
      std::cout << "[ SKIPPED  ] no such link here: " << error.message() << "\n";
      continue;
    }
    std::vector<Record> records = ReadRecords(log_);
    EXPECT_EQ(Titles(records), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(ReadWholeFile(log_).value_or("").size(), 2u * 5 + 5 + 6);
  }
}

TEST_F(PlogdTest, StopWithinTheFirstSecondRunsOnlyTheFinalStep) {
  const std::string np = File("np.txt"), log = File("play.log");
  StandInPlayer player;
  player.Show("1. Showing - Winamp");
  auto recorder = StartProgram("plogd", {np, "<", ">", "stopped", log});
  ASSERT_NE(recorder, nullptr);
  // Signal the event the moment it exists, as the stop command would.
  StopEvent& events = PlatformStopEvent();
  EventHandle running;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOutcomeMs);
  while (!events.Open(&running) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  events.Signal(running);
  events.Close(running);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_EQ(Shown(np), "stopped\r\n");
  EXPECT_FALSE(ReadWholeFile(log).has_value());
}

TEST_F(PlogdTest, StopCommandEndsTheRunningRecorder) {
  const std::string np = File("np.txt");
  StandInPlayer player;
  player.Show("1. Piece - Winamp");
  auto recorder = StartProgram("plogd", {np, "(", ")", "nothing"});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np, "(Piece)\r\n");
  EXPECT_EQ(RunPlogd({"/U", "ignored"}), 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_EQ(Shown(np), "nothing\r\n");
  EXPECT_EQ(RunPlogd({"/U"}), 252);
}

// PLOGD_NOW_PLAYING_ENCODING=utf-8: the line shows each title as the player
// does, in UTF-8, with the arguments in UTF-8 too (from the ANSI code page,
// 1252, on Windows); the play log keeps the titles in the OEM code page, 437.
TEST_F(PlogdTest, Utf8NowPlayingLineShowsTitlesAsThePlayerDoes) {
  const std::string np = File("np.txt"), log = File("play.log");
  ScopedVariable encoding("PLOGD_NOW_PLAYING_ENCODING", "utf-8");
  StandInPlayer player({"--utf8"});
  auto recorder = StartProgram("plogd", {np, PlayerTextBytes("\xBB "), PlayerTextBytes(" \xAB"),
                                         PlayerTextBytes("\xD7"), log});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np, "\xC3\x97\r\n");
  struct Case {
    const char* name;
    const char* window_text;  // UTF-8
    const char* shown;
  };
  const Case kCases[] = {
      {"accented", "1. Caf\xC3\xA9 - Winamp", "Caf\xC3\xA9"},
      {"Cyrillic",
       "2. \xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - \xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 - "
       "Winamp",
       "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - \xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0"},
      {"Japanese", "3. \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E - Winamp",
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      // \xEC in 1252 is 0x8D in 437, which the stored form replaces.
      {"a byte the stored form replaces", "4. Perch\xC3\xAC - Winamp", "Perch\xC3\xAC"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    player.ShowUtf8(c.window_text);
    EXPECT_SHOWN(np, std::string("\xC2\xBB ") + c.shown + " \xC2\xAB\r\n");
  }
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), std::optional<int>(0));
  EXPECT_EQ(ReadWholeFile(np), "\xC3\x97\r\n");
  EXPECT_EQ(Titles(ReadRecords(log)),
            (std::vector<std::string>{"Caf\x82", "???? - ??????", "???", "PerchH"}));
}

// Escape codes in a window's text (stream metadata, chosen by whoever runs
// the stream) reach neither file: each control character is a blank, in the
// line of either form and in the play log.
TEST_F(PlogdTest, ControlCharactersOfATitleBecomeBlanks) {
  const std::string kWindowText =
      "1. A\x1B]0;owned\x07"
      "B\x1B[2J\x7F\t - Winamp";
  const std::string kTitle = "A ]0;owned B [2J  ";
  struct Case {
    const char* name;
    const char* encoding;
  };
  const Case kCases[] = {{"OEM line", "oem"}, {"UTF-8 line", "utf-8"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string np = File(std::string(c.encoding) + ".txt");
    const std::string log = File(std::string(c.encoding) + ".log");
    ScopedVariable encoding("PLOGD_NOW_PLAYING_ENCODING", c.encoding);
    StandInPlayer player({"--utf8"});
    player.ShowUtf8(kWindowText);
    auto recorder = StartProgram("plogd", {np, "<", ">", "idle", log});
    ASSERT_NE(recorder, nullptr);
    EXPECT_SHOWN(np, "<" + kTitle + ">\r\n");
    EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
    EXPECT_EQ(recorder->Wait(kOutcomeMs), std::optional<int>(0));
    EXPECT_EQ(Titles(ReadRecords(log)), (std::vector<std::string>{kTitle}));
  }
}

}  // namespace
