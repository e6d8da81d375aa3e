/*
 * Runs whole exports through RunExport on files, streams and a clock held in memory, then compares
 * the exit code, the text of both streams and the files that are left. The fixture supplies a
 * large play.log and an old out.csv; a test changes files or sets refusals, calls Run and checks.
 * Text piles up in the streams from run to run, so a test that runs again and checks them calls
 * NewSystem first. In these tests 0 is success or a reader that left, 1 a misuse of the options, 2
 * an input or mark that cannot be read, and 3 an output that cannot or must not be written.
 */
#include "export/export_run.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/listen_event.h"
#include "common/listen_line.h"
#include "common/packed_date_time.h"
#include "tests/export/export_fakes.h"
#include "tests/support/export_header.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

// It begins with the CSV header because plogx replaces only files that look like its own exports;
// the text after the header tells it from a new export.
const std::string kOldExport = kCsvHeader + "the old export\r\n";
// The whole map is compared, so a leftover file beside the export fails a test just as a changed
// export does.
const std::map<std::string, std::string> kOnlyTheOldExport = {{"out.csv", kOldExport}};

// The files, the streams with their clock and the zone are plain values, so assigning a new object
// forgets all earlier contents and refusals.
class ExportRunTest : public ::testing::Test {
 protected:
  // 20,000 plays, about 600 KiB: many reads of the log.
  void SetUp() override {
    std::string log;
    // The month runs from 1 to 10 and the day from 1 to 28, so each date exists. Record 2000, for
    // example, gets 2026-02-13 (2000 % 28 is 12). Within a month the day starts over after 28
    // records, so the log is not in time order.
    for (int i = 0; i < 20000; ++i) {
      log += RecordBytes(PackDateTime({2026, 1 + i / 2000, 1 + i % 28, 12, 0, 0}),
                         "Artist " + std::to_string(i % 97) + " - Title");
    }
    files_.SetContents("play.log", log);
    // Tests that replace files_ call SetUp themselves, and get the log, the old export and new
    // streams back in one step.
    NewSystem();
  }
  // Makes ready for another run on the same files: collected text, refusals and the clock start
  // over and out.csv is the old export again. Other files stay, so a test has to remove what it
  // made itself.
  void NewSystem() {
    system_ = MemoryExportSystem();
    files_.SetContents("out.csv", kOldExport);
  }
  // The files but the log.
  std::map<std::string, std::string> Outputs() const {
    // Works on a copy, so the log stays in files_. A change to the log itself does not show in the
    // result; a test that cares compares AllContents instead.
    std::map<std::string, std::string> outputs = files_.AllContents();
    outputs.erase("play.log");
    return outputs;
  }
  // Two calls without NewSystem between them append to the same out and err, and a refusal set in
  // system_ holds for both.
  int Run(const std::vector<std::string>& words) {
    return RunExport(words, files_, system_, zone_);
  }

  MemoryFileSystem files_;
  MemoryExportSystem system_;
  // Local time equals UTC, so expected CSV rows carry the same time twice, the second time with a
  // Z.
  ScriptedZone zone_{0};  // UTC
};

TEST_F(ExportRunTest, EveryFailureLeavesTheOldExportWhole) {
  // `fail` is a plain function pointer, so the lambdas cannot capture anything and get the files
  // and streams as arguments.
  struct Case {
    const char* name;
    void (*fail)(MemoryFileSystem&, MemoryExportSystem&);
    int code;
    std::string err;
  };
  // The cases refuse one step each: reading the log, making the new file, writing it, flushing it
  // and putting it in the old one's place. The last argument of FailNth is the error code, which
  // comes back in the message as "error 5" or "error 28". Trouble with the log ends with 2,
  // trouble with the output with 3.
  const Case kCases[] = {
      {"a read refused in the middle of the log",
       [](MemoryFileSystem& files, MemoryExportSystem&) { files.FailNth(FileOp::Read, 3, 5); }, 2,
       "plogx: cannot read play log play.log: error 5\n"},
      {"a write refused",
       [](MemoryFileSystem& files, MemoryExportSystem&) { files.FailNth(FileOp::Write, 1, 28); }, 3,
       "plogx: cannot write out.csv: error 28\n"},
      {"the new file not made",
       [](MemoryFileSystem& files, MemoryExportSystem&) {
         files.FailNth(FileOp::CreateBeside, 1, 28);
       },
       3, "plogx: cannot write out.csv: error 28\n"},
      {"the flush refused",
       [](MemoryFileSystem& files, MemoryExportSystem&) { files.FailNth(FileOp::Flush, 1, 28); }, 3,
       "plogx: cannot write out.csv: error 28\n"},
      {"the replacement refused",
       [](MemoryFileSystem& files, MemoryExportSystem&) { files.FailNth(FileOp::Rename, 1, 28); },
       3, "plogx: cannot write out.csv: error 28\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Calls are counted over the life of a file system, so a new one is needed for the numbers
    // given to FailNth to count from this run.
    files_ = MemoryFileSystem();
    SetUp();
    // The refusal is set after SetUp, which replaces system_ and would wipe out anything set there
    // before.
    c.fail(files_, system_);
    EXPECT_EQ(Run({"-o", "out.csv", "play.log"}), c.code);
    EXPECT_EQ(system_.err, c.err);
    EXPECT_EQ(Outputs(), kOnlyTheOldExport);
  }
}

// Every call of a run refused in turn, once and then from there on: the
// export is the old one, with nothing beside it, unless the run ends with 0
// and it is the whole new one.
TEST_F(ExportRunTest, AnyCallRefusedLeavesTheOldExportOrTheWholeNewOne) {
  // One run without refusals gives the export that later runs are compared with; without it the
  // loops below would prove nothing, hence ASSERT.
  ASSERT_EQ(Run({"-o", "out.csv", "play.log"}), 0);
  const std::map<std::string, std::string> kOnlyTheNewExport = Outputs();
  // Walks the operations by number, from 0 up to kCount, which stands after the last one. An
  // operation added before kCount is covered without a change here.
  for (int op = 0; op < static_cast<int>(FileOp::kCount); ++op) {
    // When a run makes fewer than n calls of an operation, nothing is refused; it then has to end
    // with 0 and the new export like any other good run.
    for (int n = 1; n <= 4; ++n) {
      for (bool from_then_on : {false, true}) {
        SCOPED_TRACE(testing::Message() << "op " << op << ", call " << n
                                        << (from_then_on ? " and every later one" : " only"));
        files_ = MemoryFileSystem();
        SetUp();
        const FileOp failing = static_cast<FileOp>(op);
        if (from_then_on) {
          // Refusing from the nth call on also hits a second attempt and any clean-up that uses
          // the same operation, so a run cannot count on either to get the old export back.
          files_.FailFrom(failing, n);
        } else {
          files_.FailNth(failing, n);
        }
        const int code = Run({"-o", "out.csv", "play.log"});
        // Compared with == inside EXPECT_TRUE, so that a failure prints the exit code and the
        // error text and not two maps with an export of 20,000 plays.
        EXPECT_TRUE(Outputs() == (code == 0 ? kOnlyTheNewExport : kOnlyTheOldExport))
            << "exit code " << code << ", " << system_.err;
        // Handles have to be closed on the failing paths too, not just after a complete run.
        EXPECT_EQ(files_.OpenHandles(), 0u);
      }
    }
  }
}

TEST_F(ExportRunTest, CompleteRunReplacesTheExport) {
  // No play is earlier than 2026-01-01 and 72 of the first 2000 fall on it, so --to with that day
  // cuts 20,000 plays down to a short export.
  EXPECT_EQ(Run({"-o", "out.csv", "--to", "2026-01-01", "play.log"}), 0);
  EXPECT_EQ(Outputs().size(), 1u);
  EXPECT_EQ(files_.Contents("out.csv")->substr(0, kCsvHeader.size()), kCsvHeader);
  // The old export starts with the same header, so the check above would pass on an untouched
  // file; this one shows that it was replaced.
  EXPECT_NE(files_.Contents("out.csv"), kOldExport);
  EXPECT_EQ(files_.OpenHandles(), 0u);
  EXPECT_EQ(system_.err, "");
}

// Swapped names (`plogx -o mine.log hist.csv`) must not cost the history:
// only an empty file or one that begins as an export does is replaced, and
// anything else is left exactly as it was, with nothing written beside it.
TEST_F(ExportRunTest, AnExportNeverReplacesAFileThatIsNotOne) {
  // The generator line names plogx. The first three lines alone do not make a page an export, as
  // the case of another program's page shows.
  const std::string kPageHead =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"light dark\">\n"
      "<meta name=\"generator\" content=\"plogx 1.0\">\n<title>Play history</title>\n";
  const std::string kNotAnExport = "plogx: will not replace mine: it is not an export of plogx\n";
  struct Case {
    const char* name;
    std::string contents;
    int code;
    std::string err;
  };
  // What counts is whether the file begins as some export of plogx, not whether it has the format
  // now being written: a page or a scrobbler log gives way to a CSV here. The start has to be
  // complete, since a CSV header two characters short is refused. An empty file holds nothing to
  // lose and is replaced.
  const Case kCases[] = {
      {"a play log", RecordBytes(PackDateTime({2026, 1, 1, 12, 0, 0}), "A - B"), 3, kNotAnExport},
      {"a document", "Dear diary,\n", 3, kNotAnExport},
      {"another program's CSV", "date,artist,title\r\n", 3, kNotAnExport},
      {"the CSV header cut short", kCsvHeader.substr(0, kCsvHeader.size() - 2), 3, kNotAnExport},
      {"a page of another program", "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n", 3,
       kNotAnExport},
      {"a scrobbler log's second line first", "#TZ/UTC\n#AUDIOSCROBBLER/1.1\n", 3, kNotAnExport},
      {"an empty file", "", 0, ""},
      {"a CSV export", kCsvHeader + "2026-01-01T12:00:00,2026-01-01T12:00:00Z,,t,t\r\n", 0, ""},
      {"a CSV export with listen columns",
       kCsvListenHeader + "2026-01-01T12:00:00,2026-01-01T12:00:00Z,,t,t,A,200,45,mpv\r\n", 0, ""},
      {"a scrobbler log", "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/plog 1.0\n", 0, ""},
      {"listens", "{\"listened_at\": 1780308000, \"track_metadata\": {}}\n", 0, ""},
      {"a page", kPageHead, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    NewSystem();
    files_.SetContents("mine", c.contents);
    EXPECT_EQ(Run({"-o", "mine", "--to", "2026-01-01", "play.log"}), c.code);
    EXPECT_EQ(system_.err, c.err);
    if (c.code == 0) {
      // No --format is given, so the new contents are CSV whatever format the old ones had.
      EXPECT_EQ(files_.Contents("mine")->substr(0, kCsvHeader.size()), kCsvHeader);
      EXPECT_NE(files_.Contents("mine"), c.contents);
    } else {
      EXPECT_EQ(files_.Contents("mine"), c.contents);
    }
    // With "mine" gone only the old out.csv may remain, which brings to light any file left beside
    // the output.
    files_.Remove("mine");
    EXPECT_EQ(Outputs(), kOnlyTheOldExport);
  }
}

// A folder, or a file that cannot be read to tell what it is, is refused
// before anything is written.
TEST_F(ExportRunTest, AnOutputThatCannotBeToldIsRefusedFirst) {
  files_.AddFolder("exports");
  EXPECT_EQ(Run({"-o", "exports", "play.log"}), 3);
  EXPECT_EQ(system_.err, "plogx: will not write exports: it is a folder\n");
  EXPECT_EQ(Outputs(), kOnlyTheOldExport);

  NewSystem();
  // The contents would be accepted as an export, so only the refused open can stop this run.
  files_.SetContents("mine", kCsvHeader);
  // The run above has already opened files, and opens are counted since files_ was made, so the
  // count so far is added. If it stood at 1, the third open would be refused: the second one of
  // this run, that of "mine".
  files_.FailNth(FileOp::Open, files_.OpenCount() + 2, 5);  // the log opens first
  EXPECT_EQ(Run({"-o", "mine", "play.log"}), 3);
  EXPECT_EQ(system_.err, "plogx: cannot read mine: error 5\n");
  EXPECT_EQ(files_.Contents("mine"), kCsvHeader);
  files_.Remove("mine");
  EXPECT_EQ(Outputs(), kOnlyTheOldExport);
}

// A stream redirected into the play log would add messages or rows to the history. The complaint
// therefore goes to whichever stream does not lead there, and when both do, the exit code 3 is all
// that tells of it.
TEST_F(ExportRunTest, NothingIsWrittenToAStreamThatLeadsIntoTheLog) {
  struct Case {
    const char* name;
    const char* output_leads_into;
    const char* error_leads_into;
    std::vector<std::string> words;
    int code;
    std::string out, err;
  };
  const std::string kOutIsLog =
      "plogx: will not write standard output: it is the play log play.log\n";
  const std::string kErrIsLog =
      "plogx: standard error leads into the play log play.log; nothing was written\n";
  // An empty name means that the stream leads to no file of interest. Standard error counts even
  // when the export goes into a file, since messages could still be written to it.
  const Case kCases[] = {
      {"standard output", "play.log", "", {"play.log"}, 3, "", kOutIsLog},
      {"standard error", "", "play.log", {"play.log"}, 3, kErrIsLog, ""},
      {"standard error, the export into a file",
       "",
       "play.log",
       {"-o", "out.csv", "play.log"},
       3,
       kErrIsLog,
       ""},
      {"both", "play.log", "play.log", {"play.log"}, 3, "", ""},
      {"both, the export into a file",
       "play.log",
       "play.log",
       {"-o", "out.csv", "play.log"},
       3,
       "",
       ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    NewSystem();
    system_.output_leads_into = c.output_leads_into;
    system_.error_leads_into = c.error_leads_into;
    EXPECT_EQ(Run(c.words), c.code);
    EXPECT_EQ(system_.out, c.out);
    EXPECT_EQ(system_.err, c.err);
    EXPECT_EQ(Outputs(), kOnlyTheOldExport);
  }
  // Standard output is not written when the export goes into a file.
  NewSystem();
  system_.output_leads_into = "play.log";
  EXPECT_EQ(Run({"-o", "out.csv", "play.log"}), 0);
  EXPECT_EQ(system_.out, "");
  // The 11 characters of "local_time," begin the old export as well, so the next check is needed
  // to show that a new one was written.
  EXPECT_EQ(files_.Contents("out.csv")->substr(0, 11), "local_time,");
  EXPECT_NE(files_.Contents("out.csv"), kOldExport);
}

TEST_F(ExportRunTest, BrokenStandardOutputIsAnOutputFailure) {
  // Without -o the export goes to standard output. The refusal keeps the fake's default code 28,
  // and the run ends with 3 as it does for a file that cannot be written.
  system_.refuse_standard_output = true;
  EXPECT_EQ(Run({"play.log"}), 3);
  EXPECT_EQ(system_.err, "plogx: cannot write standard output: error 28\n");
}

TEST_F(ExportRunTest, ProgressOnATerminalAfterASecondOnly) {
  struct Case {
    bool terminal;
    int64_t tick;
    bool shown;
  };
  // The fake clock moves by `tick` whenever it is read, so with 400 three readings pass 1200 ms,
  // more than a second. With 0 no time passes and no progress is due; without a terminal nothing
  // is shown however long the run takes.
  const Case kCases[] = {{true, 400, true}, {true, 0, false}, {false, 400, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.terminal << " " << c.tick);
    NewSystem();
    system_.terminal = c.terminal;
    system_.tick = c.tick;
    EXPECT_EQ(Run({"play.log"}), 0);
    if (!c.shown) {
      EXPECT_EQ(system_.err, "");
      continue;
    }
    // Rewritten in place as it grows, and blanked at the end.
    const std::string& err = system_.err;
    // The 26 characters are the carriage return and the 25 of "plogx: reading play.log: ", so the
    // percentage would come next.
    EXPECT_EQ(err.substr(0, 26), "\rplogx: reading play.log: ");
    // A percent sign followed directly by the next carriage return and text proves at least two
    // progress lines, the second written over the first.
    EXPECT_NE(err.find("%\rplogx: reading play.log: "), std::string::npos);
    EXPECT_EQ(err.find('\n'), std::string::npos);
    // The last progress text lies between these two carriage returns. It has to be covered by
    // exactly as many blanks as it has characters, then one more return: a text of 28 characters
    // needs 28 blanks. Fewer would leave a tail of it on the terminal.
    size_t last_line = err.rfind("\rplogx: ");
    size_t blank = err.find('\r', last_line + 1);
    ASSERT_NE(blank, std::string::npos);
    EXPECT_EQ(err.substr(blank), "\r" + std::string(blank - last_line - 1, ' ') + "\r");
  }
}

// A record cut right after its length byte in a log that may not be
// shortened is completed with zero bytes: its title is no play, and its stamp
// still ends the play before it (180 seconds).
TEST_F(ExportRunTest, AMendedRecordsFillIsNoPlay) {
  // The title is built as std::string(9, '\0') because a literal would end at its first zero byte.
  // The filled record stands at 12:03, so One lasts 180 s and not the 420 s until Two.
  std::string log = RecordBytes(PackDateTime({2026, 1, 5, 12, 0, 0}), "Artist - One") +
                    RecordBytes(PackDateTime({2026, 1, 5, 12, 3, 0}), std::string(9, '\0')) +
                    RecordBytes(PackDateTime({2026, 1, 5, 12, 7, 0}), "Artist - Two");
  files_.SetContents("play.log", log);
  EXPECT_EQ(Run({"play.log"}), 0);
  EXPECT_EQ(system_.out,
            kCsvHeader +
                "2026-01-05T12:00:00,2026-01-05T12:00:00Z,Artist,One,Artist - One\r\n"
                "2026-01-05T12:07:00,2026-01-05T12:07:00Z,Artist,Two,Artist - Two\r\n");
  NewSystem();
  EXPECT_EQ(Run({"--format", "scrobbler", "play.log"}), 0);
  EXPECT_NE(system_.out.find("Artist\t\tOne\t\t180\tL\t"), std::string::npos);
  // Searching for the character '\0' looks for a real zero byte in the output, so no part of the
  // fill may get through.
  EXPECT_EQ(system_.out.find('\0'), std::string::npos);
}

// `plogx big.log | head`: the reader has gone, which only ends the export;
// any other refusal is still the output's failure.
TEST_F(ExportRunTest, AReaderThatStopsEarlyEndsTheRunQuietly) {
  struct Case {
    std::vector<std::string> words;
    uint32_t refusal;
    int code;
    std::string err;
  };
  // A reader that has gone gives 0 and no message, for an export in any of these formats and for
  // --help and --version. With code 28 both runs end with 3, but only the export adds a message.
  const Case kCases[] = {
      {{"play.log"}, MemoryExportSystem::kReaderGone, 0, ""},
      {{"--format", "html", "play.log"}, MemoryExportSystem::kReaderGone, 0, ""},
      {{"--help"}, MemoryExportSystem::kReaderGone, 0, ""},
      {{"--version"}, MemoryExportSystem::kReaderGone, 0, ""},
      {{"play.log"}, 28, 3, "plogx: cannot write standard output: error 28\n"},
      {{"--help"}, 28, 3, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.words[0] + " " + std::to_string(c.refusal));
    NewSystem();
    system_.refuse_standard_output = true;
    // The fake's ReaderIsGone compares the code with kReaderGone, so this value alone decides
    // between a quiet end and a failure.
    system_.refusal_code = c.refusal;
    EXPECT_EQ(Run(c.words), c.code);
    EXPECT_EQ(system_.err, c.err);
  }
}

// Three plays of 2026-01-05 (UTC), two of them in the same second.
const std::string kSmallLog = RecordBytes(PackDateTime({2026, 1, 5, 12, 0, 0}), "A - One") +
                              RecordBytes(PackDateTime({2026, 1, 5, 12, 3, 0}), "A - Two") +
                              RecordBytes(PackDateTime({2026, 1, 5, 12, 3, 0}), "A - Three");
// Kept apart from kSmallLog so that one test can append it as a later play and another can use its
// first nine bytes as a record cut short.
const std::string kFourthPlay = RecordBytes(PackDateTime({2026, 1, 5, 12, 7, 0}), "A - Four");

// The Unix times of the listens or scrobbler log entries of `text`, each
// followed by a blank.
std::string Listened(const std::string& text) {
  std::string times;
  // The key with its quotes, colon and blank is 15 characters long, and the time after it is read
  // as 10 digits, which holds for Unix times from September 2001 to the year 2286.
  for (size_t at = text.find("\"listened_at\": "); at != std::string::npos;
       at = text.find("\"listened_at\": ", at + 1)) {
    times += text.substr(at + 15, 10) + " ";
  }
  // In a scrobbler log the time follows the "L" column, 3 characters after the match. The test
  // data in one format has nothing that the other loop would find, so the caller need not say
  // which it passes.
  for (size_t at = text.find("\tL\t"); at != std::string::npos; at = text.find("\tL\t", at + 1)) {
    times += text.substr(at + 3, 10) + " ";
  }
  return times;
}

// The weekly upload: each run sends only what came since the last, and the
// mark records the last listen sent, of its second.
TEST_F(ExportRunTest, EachRunSinceTheMarkSendsOnlyTheNewListens) {
  files_.SetContents("play.log", kSmallLog);
  // Leaves play.log, new.jsonl and the mark as the only three files counted at the end.
  files_.Remove("out.csv");
  const std::vector<std::string> kWords = {"--format", "listenbrainz", "--since-mark", "mark",
                                           "-o",       "new.jsonl",    "play.log"};
  struct Week {
    std::string appended;
    std::string sent;
    std::string mark;
  };
  // The first week has no mark, so all three plays go out; the mark keeps 12:03:00 (1767614580)
  // with a count of 2, as two plays share that second. The second week finds nothing new and
  // leaves the mark alone. In the third a further play of 12:03:00 arrives: the count skips the
  // two already sent, this one goes out with the play of 12:07:00, and the mark moves on to
  // 1767614820 with a count of 1.
  const Week kWeeks[] = {
      {"", "1767614400 1767614580 1767614580 ",
       "plogx mark 1\nlistened_at 1767614580\nsame_second 2\n"},
      {"", "", "plogx mark 1\nlistened_at 1767614580\nsame_second 2\n"},
      {RecordBytes(PackDateTime({2026, 1, 5, 12, 3, 0}), "A - Again") + kFourthPlay,
       "1767614580 1767614820 ", "plogx mark 1\nlistened_at 1767614820\nsame_second 1\n"},
  };
  for (const Week& week : kWeeks) {
    SCOPED_TRACE(week.sent);
    // The log only grows, and the mark stays from round to round; NewSystem is not called, so err
    // has to stay empty over all three runs.
    files_.SetContents("play.log", *files_.Contents("play.log") + week.appended);
    EXPECT_EQ(Run(kWords), 0);
    EXPECT_EQ(system_.err, "");
    EXPECT_EQ(Listened(files_.Contents("new.jsonl").value_or("")), week.sent);
    EXPECT_EQ(files_.Contents("mark"), week.mark);
    // Empties the export once it is checked, so that listens of one week cannot be taken for those
    // of the next.
    files_.SetContents("new.jsonl", "");
  }
  EXPECT_NE(files_.Contents("new.jsonl"), std::nullopt);
  EXPECT_EQ(files_.AllContents().size(), 3u) << "nothing is left beside the mark";
}

// Every call refused in turn: the mark stays as it was unless the run ends
// with 0, its export whole and the mark moved.
TEST_F(ExportRunTest, OnlyACompleteExportMovesTheMark) {
  // Says that the play of 12:00:00 has been sent, which leaves the two of 12:03:00 for each run.
  const std::string kOldMark = "plogx mark 1\nlistened_at 1767614400\nsame_second 1\n";
  const std::string kNewMark = "plogx mark 1\nlistened_at 1767614580\nsame_second 2\n";
  const std::string kTwoListens = "1767614580 1767614580 ";
  // An empty name stands for standard output: -o is then left out, and the listens are looked for
  // in system_.out.
  for (const char* output : {"out.csv", ""}) {
    for (int op = 0; op < static_cast<int>(FileOp::kCount); ++op) {
      for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(testing::Message() << output << ", op " << op << ", call " << n);
        // SetUp would bring back the log of 20,000 plays, so the files are put together by hand
        // here and NewSystem adds the old out.csv.
        files_ = MemoryFileSystem();
        files_.SetContents("play.log", kSmallLog);
        files_.SetContents("mark", kOldMark);
        NewSystem();
        files_.FailNth(static_cast<FileOp>(op), n);
        std::vector<std::string> words = {"--format=listenbrainz", "--since-mark", "mark"};
        if (*output) words.insert(words.end(), {"-o", output});
        words.push_back("play.log");
        const int code = Run(words);
        // The mark has to follow the exit code both ways: moved when it is 0, untouched otherwise.
        // Moving it after a failed export would lose the two listens for good.
        EXPECT_EQ(files_.Contents("mark"), code == 0 ? kNewMark : kOldMark) << system_.err;
        if (code == 0) {
          EXPECT_EQ(Listened(*output ? *files_.Contents(output) : system_.out), kTwoListens);
        }
        // An export made whole before its mark failed is sent again next time.
        if (code != 0 && *output && files_.Contents(output) != kOldExport) {
          // The export is put in place before the mark is written. A run that fails with out.csv
          // already replaced can therefore have failed only at the mark, and the message has to
          // say so.
          EXPECT_EQ(Listened(*files_.Contents(output)), kTwoListens);
          EXPECT_EQ(system_.err, "plogx: cannot write mark mark: error 5\n");
        }
        EXPECT_EQ(files_.OpenHandles(), 0u);
      }
    }
  }
  // Standard output's reader gone: a quiet end, but no complete export.
  files_.SetContents("mark", kOldMark);
  NewSystem();
  system_.refuse_standard_output = true;
  system_.refusal_code = MemoryExportSystem::kReaderGone;
  // The exit code is 0 as in a good run, yet the mark must stay: whether it moves depends on the
  // export being complete, not on the code alone.
  EXPECT_EQ(Run({"--since-mark", "mark", "play.log"}), 0);
  EXPECT_EQ(files_.Contents("mark"), kOldMark);
}

TEST_F(ExportRunTest, AMarkIsNeverTheLogTheOutputOrAnotherFile) {
  struct Case {
    const char* name;
    std::string contents;  // of "mark"; none: the mark is "play.log" or "out.csv"
    std::vector<std::string> words;
    int code;
    std::string err;
  };
  const std::string kNotAMark = "plogx: cannot read mark mark: it is not a mark of plogx\n";
  // The first three are files that are no marks, which ends with 2; a right first line is not
  // enough, as the 300 line ends after it show. A mark that names the log ends with 3, since
  // writing it would destroy the history, and one that names the output with 1.
  const Case kCases[] = {
      {"a document", "Dear diary,\n", {"--since-mark", "mark", "play.log"}, 2, kNotAMark},
      {"a play log",
       RecordBytes(PackDateTime({2026, 1, 1, 12, 0, 0}), "A - B"),
       {"--since-mark", "mark", "play.log"},
       2,
       kNotAMark},
      {"a mark and more",
       "plogx mark 1\n" + std::string(300, '\n'),
       {"--since-mark", "mark", "play.log"},
       2,
       kNotAMark},
      {"the log",
       "",
       {"--since-mark", "play.log", "play.log"},
       3,
       "plogx: will not write mark play.log: it is the play log play.log\n"},
      {"the output",
       "",
       {"--since-mark", "out.csv", "-o", "out.csv", "play.log"},
       1,
       "plogx: the mark out.csv is the output out.csv\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    files_ = MemoryFileSystem();
    SetUp();
    if (!c.contents.empty()) files_.SetContents("mark", c.contents);
    // Taken with the log included, unlike Outputs(), because here the log itself is one of the
    // files at risk.
    const std::map<std::string, std::string> before = files_.AllContents();
    EXPECT_EQ(Run(c.words), c.code);
    EXPECT_EQ(system_.err, c.err);
    EXPECT_EQ(system_.out, "");
    EXPECT_EQ(files_.AllContents(), before);
  }
  // `plogx --since-mark mark play.log >>mark`: the mark would take the export's place.
  NewSystem();
  // A shell makes an empty file for >> before the program starts, so the mark exists and is empty
  // when the run begins.
  files_.SetContents("mark", "");
  system_.output_leads_into = "mark";
  EXPECT_EQ(Run({"--since-mark", "mark", "play.log"}), 3);
  EXPECT_EQ(system_.err, "plogx: will not write standard output: it is the mark mark\n");
  EXPECT_EQ(files_.Contents("mark"), "");
  NewSystem();
  files_.AddFolder("marks");
  EXPECT_EQ(Run({"--since-mark", "marks", "play.log"}), 2);
  EXPECT_EQ(system_.err, "plogx: cannot read mark marks: it is not a file\n");
  NewSystem();
  // Opened normally this file would be judged by its contents; the refused open gives another
  // message, with the error code. The old export has to survive, so the mark is read before the
  // output is touched.
  files_.SetContents("mark", "plogx mark 1\n");
  files_.FailNth(FileOp::Open, files_.OpenCount() + 3, 5);  // after the log's and the output's
  EXPECT_EQ(Run({"--since-mark", "mark", "-o", "out.csv", "play.log"}), 2);
  EXPECT_EQ(system_.err, "plogx: cannot read mark mark: error 5\n");
  EXPECT_EQ(Outputs(), (std::map<std::string, std::string>{{"mark", "plogx mark 1\n"},
                                                           {"out.csv", kOldExport}}));
}

// Listens of 2002-09-30 23:59:58 and 2002-10-01 00:00:00 UTC; scrobbles of
// exactly 14 days and 2 s more before 2027-01-01 (the fake's clock).
TEST_F(ExportRunTest, TheServicesLimitsAreTold) {
  // The records lie just before and just on each limit: 1033430398 and 1033430400 for the first,
  // 1797551998 and 1797552000 for the second, which is 1798761600 less 14 times 86400.
  files_.SetContents("play.log",
                     RecordBytes(PackDateTime({2002, 9, 30, 23, 59, 58}), "Early - One") +
                         RecordBytes(PackDateTime({2002, 10, 1, 0, 0, 0}), "First - Day") +
                         RecordBytes(PackDateTime({2026, 12, 17, 23, 59, 58}), "Old - One") +
                         RecordBytes(PackDateTime({2026, 12, 18, 0, 0, 0}), "Still - Taken"));
  struct Case {
    std::vector<std::string> words;
    std::string err;
    std::string times;  // the Unix times written
  };
  const std::string kAll = "1033430398 1033430400 1797551998 1797552000 ";
  // Three and not four: an entry exactly 14 days old is not yet older than 14 days.
  const std::string kOld = "plogx: 3 entries are older than 14 days (Last.fm ignores them)\n";
  // Listens before the limit are left out of the ListenBrainz format unless --all-plays is given,
  // which also silences the message. Scrobbler entries are all written and only warned about, so
  // --all-plays changes nothing there. A listen on the first day itself is kept.
  const Case kCases[] = {
      {{"--format", "listenbrainz"},
       "plogx: left out 1 listen before 2002-10-01 (ListenBrainz refuses them); --all-plays "
       "keeps them\n",
       "1033430400 1797551998 1797552000 "},
      {{"--format", "listenbrainz", "--all-plays"}, "", kAll},
      {{"--format", "scrobbler"}, kOld, kAll},
      {{"--format", "scrobbler", "--all-plays"}, kOld, kAll},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.words.back());
    NewSystem();
    std::vector<std::string> words = c.words;
    words.push_back("play.log");
    EXPECT_EQ(Run(words), 0);
    EXPECT_EQ(system_.err, c.err);
    EXPECT_EQ(Listened(system_.out), c.times);
  }
}

// A play log of the plays alone: the record without a title and the one
// with a damaged stamp are gone, the rest byte for byte.
TEST_F(ExportRunTest, PlayLogOfThePlays) {
  // No code page is given: the byte \x82 has to come out unchanged, since records are copied and
  // not converted.
  const std::string kOne = RecordBytes(PackDateTime({2026, 1, 5, 12, 0, 0}), "Caf\x82 - One");
  // 255 characters are the most that a length byte can count.
  const std::string kTwo = RecordBytes(PackDateTime({2026, 1, 5, 12, 7, 0}), std::string(255, 'x'));
  // The log also ends in the first nine bytes of a record whose title alone has eight, so it is
  // cut short. It is left out as well, and none of the three gets a message.
  files_.SetContents("play.log", kOne + RecordBytes(PackDateTime({2026, 1, 5, 12, 3, 0}), "") +
                                     RecordBytes(PackDateTime({2026, 1, 0, 12, 3, 0}), "Bad") +
                                     kTwo + kFourthPlay.substr(0, 9));
  EXPECT_EQ(Run({"--format", "play-log", "-o", "copy.log", "play.log"}), 0);
  EXPECT_EQ(system_.err, "");
  EXPECT_EQ(files_.Contents("copy.log"), kOne + kTwo);

  // Nothing tells an older play log from the recorder's: only an empty file
  // is replaced.
  EXPECT_EQ(Run({"--format", "play-log", "-o", "copy.log", "play.log"}), 3);
  EXPECT_EQ(system_.err, "plogx: will not replace copy.log: it is not an export of plogx\n");
  NewSystem();
  // Naming the log itself as the output is found out before its contents are judged, so the
  // message differs from the one above.
  EXPECT_EQ(Run({"--format", "play-log", "-o", "play.log", "play.log"}), 3);
  EXPECT_EQ(system_.err, "plogx: will not write play.log: it is the play log play.log\n");
  NewSystem();
  EXPECT_EQ(Run({"--format", "play-log", "play.log"}), 1);
  EXPECT_EQ(system_.err, "plogx: --format play-log needs -o FILE; see plogx --help\n");
  // None of the three refused runs may have touched the copy made by the first.
  EXPECT_EQ(files_.Contents("copy.log"), kOne + kTwo);
}

// One line of a listen log.
std::string ListenLine(ListenEvent event) {
  // The encoded line brings its own line end: callers join lines directly to build a log.
  std::string line;
  EncodeListenEvent(event, &line);
  return line;
}

ListenEvent Begun(int64_t utc_ms, int32_t offset_minutes, const std::string& artist,
                  const std::string& title) {
  // The kind is left at its default. The id is the start time, which makes it unique as long as no
  // two listens of a test start in the same millisecond; a test with other needs sets it
  // afterwards. Lengths, album and stored title stay unset, and leave empty columns or derived
  // text in the CSV.
  ListenEvent event;
  event.id = utc_ms;
  event.time = {utc_ms, offset_minutes};
  event.player_key = "mpv";
  event.player = "mpv";
  event.source = "mpris";
  event.artist = artist;
  event.title = title;
  return event;
}

ListenEvent Later(ListenEventKind kind, int64_t id, int64_t utc_ms, int64_t played_ms) {
  // `id` names the listen that this event belongs to, and played_ms is the total so far, not the
  // part since the last event. The offset is a fixed 60 minutes; the local time in a row comes
  // from the listen's first event.
  ListenEvent event;
  event.kind = kind;
  event.id = id;
  event.time = {utc_ms, 60};
  event.played_ms = played_ms;
  return event;
}

// 2026-01-05T12:00:00Z in milliseconds.
constexpr int64_t kNoon = 1767614400000;

TEST_F(ExportRunTest, AListenLogIsKnownByItsFirstLine) {
  // The 500 ms are dropped in the output, which shows 12:00:00 UTC and, 60 minutes ahead, 13:00:00
  // local time.
  ListenEvent one = Begun(kNoon + 500, 60, "Caf\xc3\xa9", "One");
  one.stored = "Caf\x82 - One";  // the record written for it, in code page 437
  one.length_ms = 200000;
  one.album = "Album";
  // No record was written for it: its UTF-8 text goes into the code page, and
  // what the page lacks becomes '?'.
  ListenEvent two = Begun(kNoon + 60000, 60,
                          "\xc3\x9c"
                          "ber \xe2\x98\x83",
                          "Two");
  two.player_key = "vlc";
  // Written after the others, with a clock set back.
  ListenEvent early = Begun(kNoon - 60000, -300, "", "Early");
  // Begun made the id from the time that was set back; a later id is given instead, in keeping
  // with its place in the file. The row is still sorted by time and comes first.
  early.id = kNoon + 70000;
  std::string header;
  EncodeListenHeader(&header);
  // Two lines are not whole events, the "end" with a crc of zeros and the unfinished one at the
  // end of the file, yet the message below counts 1 damaged line. A listen log still being written
  // can end in the middle of a line.
  files_.SetContents("history",
                     header + ListenLine(one) + ListenLine(two) +
                         ListenLine(Later(ListenEventKind::Pause, one.id, kNoon + 40500, 40000)) +
                         "{\"event\":\"end\",\"id\":1,\"crc\":\"00000000\"}\n" +
                         ListenLine(Later(ListenEventKind::End, one.id, kNoon + 50500, 45000)) +
                         ListenLine(early) + "{\"event\":\"beg");
  // Rows come in time order, with Early at 11:59 UTC first. One was paused after 40 s and ended
  // after 45 s: the later event counts, so its row shows 45 played of 200.
  EXPECT_EQ(Run({"--code-page", "437", "history"}), 0);
  // The artist and title are whole; only the stored title lacks the snowman.
  EXPECT_EQ(system_.out, kCsvListenHeader +
                             "2026-01-05T06:59:00,2026-01-05T11:59:00Z,,Early,Early,,,,mpv\r\n"
                             "2026-01-05T13:00:00,2026-01-05T12:00:00Z,Caf\xc3\xa9,One,"
                             "Caf\xc3\xa9 - One,Album,200,45,mpv\r\n"
                             "2026-01-05T13:01:00,2026-01-05T12:01:00Z,\xc3\x9c"
                             "ber \xe2\x98\x83,Two,"
                             "\xc3\x9c"
                             "ber ? - Two,,,,mpv\r\n");
  EXPECT_EQ(system_.err, "plogx: skipped 1 damaged lines of history\n");

  // Played 45 of 200 seconds, by its last line: the services count it skipped.
  NewSystem();
  // Two and Early tell neither a length nor a time played, so they are kept, and the message
  // counts One alone.
  EXPECT_EQ(Run({"--code-page", "437", "--format", "listenbrainz", "history"}), 0);
  EXPECT_EQ(system_.out.find("One"), std::string::npos);
  EXPECT_NE(system_.out.find("Two"), std::string::npos);
  EXPECT_NE(system_.err.find("left out 1 listen"), std::string::npos) << system_.err;
}

TEST_F(ExportRunTest, NoLaterInputIsTheOutputOrTheMark) {
  // The first input is no conflict; the second is the same file as the output. Comparing only the
  // first input would let the export overwrite something it still has to read.
  EXPECT_EQ(Run({"-o", "out.csv", "play.log", "out.csv"}), 3);
  EXPECT_EQ(system_.err, "plogx: will not write the output: it is the play log out.csv\n");
  NewSystem();
  // The contents are no mark, which by itself would end with 2. The 3 below shows that the names
  // are compared before the mark is read.
  files_.SetContents("mark", "not a mark");
  EXPECT_EQ(Run({"--since-mark", "mark", "play.log", "mark"}), 3);
  EXPECT_EQ(system_.err, "plogx: will not write mark mark: it is the play log mark\n");
  EXPECT_EQ(Outputs(),
            (std::map<std::string, std::string>{{"mark", "not a mark"}, {"out.csv", kOldExport}}));
}

// The first five columns of each row of `csv`, whose fields hold no comma.
std::string FirstFiveColumns(const std::string& csv) {
  // Cuts each row just before its fifth comma and ends it with CR LF, so that output with listen
  // columns can be compared with output without them.
  std::string five;
  for (size_t start = 0; start < csv.size();) {
    size_t end = csv.find("\r\n", start);
    if (end == std::string::npos) end = csv.size();
    size_t cut = start;
    // The first search starts at the row's first character, so an empty first field counts, and
    // later ones start one past the last comma. For "a,b,c,d,e,f" `cut` ends at 9 and "a,b,c,d,e"
    // is kept.
    for (int comma = 0; comma < 5 && cut != std::string::npos && cut < end; ++comma) {
      cut = csv.find(',', cut + (comma > 0));
    }
    // A row with fewer than five commas sends `cut` into a later row or to npos; the whole row is
    // then taken.
    five += csv.substr(start, (cut == std::string::npos || cut > end ? end : cut) - start) + "\r\n";
    start = end + 2;
  }
  return five;
}

// A scrobbler log and the listens that plogx writes read back as the plays
// they were made of: alone, and beside the play log, each listen once.
TEST_F(ExportRunTest, ItsOwnScrobblerLogAndListensReadBackIntoTheSameHistory) {
  // The titles are in code page 437, where \x82 is é and \x9A is Ü. The others try the ways of
  // splitting: no dash, a dash with nothing after it, and two dashes.
  files_.SetContents("play.log",
                     RecordBytes(PackDateTime({2026, 1, 5, 12, 0, 0}),
                                 "Caf\x82 - \x9A"
                                 "ber") +
                         RecordBytes(PackDateTime({2026, 1, 5, 12, 4, 0}), "No dash here") +
                         RecordBytes(PackDateTime({2026, 1, 5, 12, 9, 0}), "Solo - ") +
                         RecordBytes(PackDateTime({2026, 1, 5, 12, 9, 6}), "Solo - ") +
                         RecordBytes(PackDateTime({2026, 1, 5, 12, 20, 0}), "A - B - C"));
  // Only the first dash divides artist from title, so "A - B - C" gives A and "B - C". "Solo - "
  // has no title after its dash and stays whole in the title column. The two plays of it are 6 s
  // apart and have to remain two.
  const std::string kCsv = kCsvHeader +
                           "2026-01-05T12:00:00,2026-01-05T12:00:00Z,Caf\xC3\xA9,\xC3\x9C"
                           "ber,Caf\xC3\xA9 - \xC3\x9C"
                           "ber\r\n"
                           "2026-01-05T12:04:00,2026-01-05T12:04:00Z,,No dash here,No dash here\r\n"
                           "2026-01-05T12:09:00,2026-01-05T12:09:00Z,,Solo - ,Solo - \r\n"
                           "2026-01-05T12:09:06,2026-01-05T12:09:06Z,,Solo - ,Solo - \r\n"
                           "2026-01-05T12:20:00,2026-01-05T12:20:00Z,A,B - C,A - B - C\r\n";
  files_.Remove("out.csv");
  for (const char* format : {"scrobbler", "listenbrainz"}) {
    SCOPED_TRACE(format);
    NewSystem();
    ASSERT_EQ(Run({"--code-page", "437", "--format", format, "-o", "export", "play.log"}), 0);
    // Read alone, the export has to give the history back; read with the log it came from, in
    // either order, the doubled listens have to fall together into the same five rows.
    for (const std::vector<std::string>& logs :
         {std::vector<std::string>{"export"}, {"play.log", "export"}, {"export", "play.log"}}) {
      NewSystem();
      std::vector<std::string> words = {"--code-page", "437"};
      words.insert(words.end(), logs.begin(), logs.end());
      EXPECT_EQ(Run(words), 0);
      // An input that is not a play log brings the listen columns into the CSV, so only the first
      // five columns are comparable with kCsv.
      EXPECT_EQ(FirstFiveColumns(system_.out), kCsv);
      EXPECT_EQ(system_.err, "");
    }
    files_.Remove("export");
  }
}

TEST_F(ExportRunTest, EachInputTellsWhatItSkippedAndWhatItCouldNotRead) {
  // Two lines are damaged, one without tabs and one without a time.
  files_.SetContents("a.log",
                     "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/x\nA\t\tOne\t\t0\tL\t1767614400\t\n"
                     "no tabs\nA\t\tTwo\t\t0\tL\t\t\n");
  // The second listen has a time but no track, so one is skipped. A JSON input may hold many
  // listens on one line, hence "listens" and not "lines" in the message.
  files_.SetContents("b.json",
                     "[{\"listened_at\": 1767614700, \"track_metadata\": {\"track_name\": \"T\"}},"
                     " {\"listened_at\": 1}]");
  EXPECT_EQ(Run({"a.log", "b.json"}), 0);
  EXPECT_EQ(system_.out, kCsvListenHeader +
                             "2026-01-05T12:00:00,2026-01-05T12:00:00Z,A,One,A - One,,,,\r\n"
                             "2026-01-05T12:05:00,2026-01-05T12:05:00Z,,T,T,,,,\r\n");
  EXPECT_EQ(system_.err,
            "plogx: skipped 2 damaged lines of a.log\n"
            "plogx: skipped 1 damaged listens of b.json\n");

  // Each read refused in turn: before its kind is known the input is named
  // as a play log, after it by its kind.
  const std::pair<const char*, std::set<std::string>> kCases[] = {
      {"a.log",
       {"plogx: cannot read play log a.log: error 5\n",
        "plogx: cannot read scrobbler log a.log: error 5\n"}},
      {"b.json",
       {"plogx: cannot read play log b.json: error 5\n",
        "plogx: cannot read ListenBrainz export b.json: error 5\n"}},
  };
  for (const auto& [log, lines] : kCases) {
    SCOPED_TRACE(log);
    std::set<std::string> seen;
    // Refuses the first read, then the second and so on. Once n is larger than the number of reads
    // the run makes, nothing is refused, the run ends with 0 and the loop is done.
    for (int n = 1;; ++n) {
      NewSystem();
      // A new file system for each round starts the count of reads at zero and holds this input
      // alone.
      MemoryFileSystem files;
      files.SetContents(log, *files_.Contents(log));
      files.FailNth(FileOp::Read, n, 5);
      if (RunExport({log}, files, system_, zone_) == 0) break;
      seen.insert(system_.err);
      EXPECT_EQ(files.OpenHandles(), 0u);
    }
    // Both wordings have to turn up: reads are refused before the kind is known and after it. How
    // many reads fall on either side does not matter, since the set keeps a message once.
    EXPECT_EQ(seen, lines);
  }
}

// The day is fixed to the one that CsvRow writes and kNoon lies in, so records, rows and listens
// can be compared by time of day alone.
std::string At(int hour, int minute, int second, const std::string& title) {
  return RecordBytes(PackDateTime({2026, 1, 5, hour, minute, second}), title);
}

// `listen`: the listen columns, with their first comma, where the CSV has them.
std::string CsvRow(const char* time, const char* artist, const char* title,
                   const char* listen = "") {
  // The time is used for both time columns, which fits the UTC zone of the fixture only. The
  // artist must not be empty, since the fifth column is joined with a dash.
  return std::string("2026-01-05T") + time + ",2026-01-05T" + time + "Z," + artist + "," + title +
         "," + artist + " - " + title + listen + "\r\n";
}

// The clock set back half an hour after Two: the log's order is not its time.
const std::string kSetBackLog = At(12, 0, 0, "Artist - One") + At(12, 4, 0, "Artist - Two") +
                                At(11, 30, 0, "Artist - Three") + At(11, 33, 0, "Artist - Four") +
                                At(11, 50, 0, "Artist - Five");

TEST_F(ExportRunTest, AClockSetBackComesOutInTimeOrder) {
  files_.SetContents("play.log", kSetBackLog);
  EXPECT_EQ(Run({"play.log"}), 0);
  EXPECT_EQ(system_.out,
            kCsvHeader + CsvRow("11:30:00", "Artist", "Three") +
                CsvRow("11:33:00", "Artist", "Four") + CsvRow("11:50:00", "Artist", "Five") +
                CsvRow("12:00:00", "Artist", "One") + CsvRow("12:04:00", "Artist", "Two"));
  // A duration is the time until the recorder saw the next title: Two's is
  // negative, Five's unknown, both 0.
  NewSystem();
  // Durations follow the order of the log, not that of the output. Three to Four is 180 s, Four to
  // Five 1020 s and One to Two 240 s; Two is followed by 11:30, 34 minutes earlier, and Five by
  // nothing.
  EXPECT_EQ(Run({"--format", "scrobbler", "play.log"}), 0);
  EXPECT_EQ(system_.out,
            "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/plog 1.0\n"
            "Artist\t\tThree\t\t180\tL\t1767612600\t\n"
            "Artist\t\tFour\t\t1020\tL\t1767612780\t\n"
            "Artist\t\tFive\t\t0\tL\t1767613800\t\n"
            "Artist\t\tOne\t\t240\tL\t1767614400\t\n"
            "Artist\t\tTwo\t\t0\tL\t1767614640\t\n");
  // So is the skip test: Three was followed within 200 s, Two by an earlier time.
  NewSystem();
  // Three, with 180 s, is the only one below 200. Two and Five have no usable duration and are
  // kept rather than counted as skipped. The copy comes out in time order, unlike its source.
  EXPECT_EQ(Run({"--min-seconds", "200", "--format", "play-log", "-o", "copy.log", "play.log"}), 0);
  EXPECT_EQ(files_.Contents("copy.log"),
            At(11, 33, 0, "Artist - Four") + At(11, 50, 0, "Artist - Five") +
                At(12, 0, 0, "Artist - One") + At(12, 4, 0, "Artist - Two"));
}

TEST_F(ExportRunTest, AnInputOutOfOrderMergesInTimeOrder) {
  // X falls between Four and Five and Y between One and Two, so the output has to change between
  // the inputs several times. A merge that took set-back.log as already sorted would write 12:00
  // before 11:30.
  files_.SetContents("set-back.log", kSetBackLog);
  files_.SetContents("other.log", At(11, 45, 0, "Band - X") + At(12, 2, 0, "Band - Y"));
  const std::string kMerged =
      kCsvHeader + CsvRow("11:30:00", "Artist", "Three") + CsvRow("11:33:00", "Artist", "Four") +
      CsvRow("11:45:00", "Band", "X") + CsvRow("11:50:00", "Artist", "Five") +
      CsvRow("12:00:00", "Artist", "One") + CsvRow("12:02:00", "Band", "Y") +
      CsvRow("12:04:00", "Artist", "Two");
  // No two plays share a time, so the order in which the inputs are named must not show in the
  // output.
  for (const std::vector<std::string>& logs : std::vector<std::vector<std::string>>{
           {"set-back.log", "other.log"}, {"other.log", "set-back.log"}}) {
    SCOPED_TRACE(logs[0]);
    NewSystem();
    EXPECT_EQ(Run(logs), 0);
    EXPECT_EQ(system_.out, kMerged);
    EXPECT_EQ(system_.err, "");
  }
}

// A play-log record is skipped by the time to its own log's next record, a
// listen by the time it was played, or else by its own input's next listen.
TEST_F(ExportRunTest, MinSecondsMeasuresEachPlayInItsOwnInput) {
  files_.SetContents("play.log", At(12, 0, 0, "Artist - One") + At(12, 5, 0, "Artist - Two"));
  // Song starts 20 s after One and is followed by Long 160 s later; Third comes 40 s after Long.
  // These gaps decide which limits below leave a play out.
  ListenEvent song = Begun(kNoon + 20000, 0, "Other", "Song");
  ListenEvent longer = Begun(kNoon + 180000, 0, "Other", "Long");
  ListenEvent third = Begun(kNoon + 220000, 0, "Other", "Third");
  std::string header;
  EncodeListenHeader(&header);
  files_.SetContents("listen.log",
                     header + ListenLine(song) +
                         ListenLine(Later(ListenEventKind::End, song.id, kNoon + 50000, 25000)) +
                         ListenLine(longer) + ListenLine(third));
  // A play-log row has empty listen columns, but has them all the same because the other input is
  // a listen log. Song's 25 stands in the column of seconds played.
  const std::string kOne = CsvRow("12:00:00", "Artist", "One", ",,,,");
  const std::string kSong = CsvRow("12:00:20", "Other", "Song", ",,,25,mpv");
  const std::string kLong = CsvRow("12:03:00", "Other", "Long", ",,,,mpv");
  const std::string kThird = CsvRow("12:03:40", "Other", "Third", ",,,,mpv");
  const std::string kTwo = CsvRow("12:05:00", "Artist", "Two", ",,,,");
  struct Case {
    const char* min_seconds;
    std::string rows;
  };
  // One stays at 30 although Song began 20 s after it, because only its own log counts. Song goes
  // at 30 although the next listen came 160 s later, because a known time played comes first.
  // Third and Two are the last of their inputs, have nothing to be measured by, and stay at each
  // limit.
  const Case kCases[] = {
      {"0", kOne + kSong + kLong + kThird + kTwo},
      {"30", kOne + kLong + kThird + kTwo},  // Song was played 25 s
      {"41", kOne + kThird + kTwo},          // Long was followed by Third in 40 s
      {"301", kThird + kTwo},                // One was followed by Two in 300 s
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.min_seconds);
    NewSystem();
    EXPECT_EQ(Run({"--code-page", "437", "--min-seconds", c.min_seconds, "play.log", "listen.log"}),
              0);
    EXPECT_EQ(system_.out, kCsvListenHeader + c.rows);
  }
}

}  // namespace
