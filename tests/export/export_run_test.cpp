#include "export/export_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/packed_date_time.h"
#include "tests/export/export_fakes.h"
#include "tests/support/export_header.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

const std::string kOldExport = kCsvHeader + "the old export\r\n";
const std::map<std::string, std::string> kOnlyTheOldExport = {{"out.csv", kOldExport}};

class ExportRunTest : public ::testing::Test {
 protected:
  // 20,000 plays, about 600 KiB: many reads of the log.
  void SetUp() override {
    std::string log;
    for (int i = 0; i < 20000; ++i) {
      log += RecordBytes(PackDateTime({2026, 1 + i / 2000, 1 + i % 28, 12, 0, 0}),
                         "Artist " + std::to_string(i % 97) + " - Title");
    }
    files_.SetContents("play.log", log);
    NewSystem();
  }
  void NewSystem() {
    system_ = MemoryExportSystem();
    files_.SetContents("out.csv", kOldExport);
  }
  // The files but the log.
  std::map<std::string, std::string> Outputs() const {
    std::map<std::string, std::string> outputs = files_.AllContents();
    outputs.erase("play.log");
    return outputs;
  }
  int Run(const std::vector<std::string>& words) {
    return RunExport(words, files_, system_, zone_);
  }

  MemoryFileSystem files_;
  MemoryExportSystem system_;
  ScriptedZone zone_{0};  // UTC
};

TEST_F(ExportRunTest, EveryFailureLeavesTheOldExportWhole) {
  struct Case {
    const char* name;
    void (*fail)(MemoryFileSystem&, MemoryExportSystem&);
    int code;
    std::string err;
  };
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
    files_ = MemoryFileSystem();
    SetUp();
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
  ASSERT_EQ(Run({"-o", "out.csv", "play.log"}), 0);
  const std::map<std::string, std::string> kOnlyTheNewExport = Outputs();
  for (int op = 0; op < static_cast<int>(FileOp::kCount); ++op) {
    for (int n = 1; n <= 4; ++n) {
      for (bool from_then_on : {false, true}) {
        SCOPED_TRACE(testing::Message() << "op " << op << ", call " << n
                                        << (from_then_on ? " and every later one" : " only"));
        files_ = MemoryFileSystem();
        SetUp();
        const FileOp failing = static_cast<FileOp>(op);
        if (from_then_on) {
          files_.FailFrom(failing, n);
        } else {
          files_.FailNth(failing, n);
        }
        const int code = Run({"-o", "out.csv", "play.log"});
        EXPECT_TRUE(Outputs() == (code == 0 ? kOnlyTheNewExport : kOnlyTheOldExport))
            << "exit code " << code << ", " << system_.err;
        EXPECT_EQ(files_.OpenHandles(), 0u);
      }
    }
  }
}

TEST_F(ExportRunTest, CompleteRunReplacesTheExport) {
  EXPECT_EQ(Run({"-o", "out.csv", "--to", "2026-01-01", "play.log"}), 0);
  EXPECT_EQ(Outputs().size(), 1u);
  EXPECT_EQ(files_.Contents("out.csv")->substr(0, kCsvHeader.size()), kCsvHeader);
  EXPECT_NE(files_.Contents("out.csv"), kOldExport);
  EXPECT_EQ(files_.OpenHandles(), 0u);
  EXPECT_EQ(system_.err, "");
}

// Swapped names (`plogx -o mine.log hist.csv`) must not cost the history:
// only an empty file or one that begins as an export does is replaced, and
// anything else is left exactly as it was, with nothing written beside it.
TEST_F(ExportRunTest, AnExportNeverReplacesAFileThatIsNotOne) {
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
      EXPECT_EQ(files_.Contents("mine")->substr(0, kCsvHeader.size()), kCsvHeader);
      EXPECT_NE(files_.Contents("mine"), c.contents);
    } else {
      EXPECT_EQ(files_.Contents("mine"), c.contents);
    }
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
  files_.SetContents("mine", kCsvHeader);
  files_.FailNth(FileOp::Open, files_.OpenCount() + 2, 5);  // the log opens first
  EXPECT_EQ(Run({"-o", "mine", "play.log"}), 3);
  EXPECT_EQ(system_.err, "plogx: cannot read mine: error 5\n");
  EXPECT_EQ(files_.Contents("mine"), kCsvHeader);
  files_.Remove("mine");
  EXPECT_EQ(Outputs(), kOnlyTheOldExport);
}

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
  EXPECT_EQ(files_.Contents("out.csv")->substr(0, 11), "local_time,");
  EXPECT_NE(files_.Contents("out.csv"), kOldExport);
}

TEST_F(ExportRunTest, BrokenStandardOutputIsAnOutputFailure) {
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
    EXPECT_EQ(err.substr(0, 26), "\rplogx: reading play.log: ");
    EXPECT_NE(err.find("%\rplogx: reading play.log: "), std::string::npos);
    EXPECT_EQ(err.find('\n'), std::string::npos);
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
  EXPECT_EQ(system_.out.find('\0'), std::string::npos);
}

}  // namespace
