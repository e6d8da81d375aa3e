// What only the Linux file layer shows: FIFOs, symbolic links, append-only
// files and unnamed new files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>

#include "common/append_play_record.h"
#include "common/file_system.h"
#include "common/replacing_file.h"
#include "tests/support/play_log_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/program_run_posix.h"

// The POSIX file layer itself refuses to write a file without write permission,
// for root too.
bool WriteProtectionHolds(const std::string&) { return true; }

const char* NullDeviceName() { return "/dev/null"; }

namespace {

class PosixFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder();
    ASSERT_FALSE(folder_.empty());
  }
  std::string File(const std::string& name) { return JoinPath(folder_, name); }

  FileSystem& files_ = PlatformFileSystem();
  std::string folder_;
};

TEST_F(PosixFileSystemTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (OpenMode mode : {OpenMode::ReadExisting, OpenMode::WriteExisting, OpenMode::ReadWriteAlways,
                        OpenMode::MendExisting}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::future<bool> opened = std::async(std::launch::async, [this, &fifo, mode] {
      FileHandle file;
      IoResult result = files_.Open(ShortText(fifo), mode, &file);
      if (result.ok) files_.Close(file);
      return result.ok;
    });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Lets the waiting open go, so that the test can end.
      close(open(fifo.c_str(), O_RDWR | O_NONBLOCK));
      ADD_FAILURE() << "the open waits for the FIFO's other end";
    }
    EXPECT_FALSE(opened.get());
  }
  FileFacts facts;
  EXPECT_TRUE(files_.Inspect(ShortText(fifo), &facts).ok);
  EXPECT_EQ(facts.kind, FileKind::DeviceOrPipe);
}

// The now-playing file as a FIFO whose reader holds it open but never reads:
// once the pipe is full a write is refused, never waited on, and every write
// that goes goes whole.
TEST_F(PosixFileSystemTest, AFullFifoRefusesATextWriteInsteadOfWaiting) {
  const std::string fifo = File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FileHandle file;
  ASSERT_TRUE(files_.Open(ShortText(fifo), OpenMode::RewriteText, &file).ok);
  const std::string line(3 * 765 + 2, 'x');  // the longest UTF-8 line
  // Far more than a pipe holds (64 KiB, 1 MiB at most unless raised).
  std::future<IoResult> refused = std::async(std::launch::async, [this, &file, &line] {
    for (int i = 0; i < 2000; ++i) {
      IoResult written = files_.Write(file, line.data(), line.size());
      if (!written.ok) return written;
      EXPECT_EQ(written.bytes, line.size());
    }
    return IoResult{};
  });
  if (refused.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the write waits for the FIFO's reader";
    // Drains the pipe, so that the waiting writes go and the test can end.
    char drain[4096];
    while (refused.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
      while (read(reader, drain, sizeof drain) > 0) {
      }
    }
  }
  IoResult result = refused.get();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error_code, static_cast<uint32_t>(EAGAIN));
  EXPECT_TRUE(files_.Close(file).ok);
  close(reader);
}

TEST_F(PosixFileSystemTest, ASymbolicLinkIsTheFileItLeadsTo) {
  const std::string log = File("play.log"), link = File("link.log");
  ASSERT_TRUE(WriteWholeFile(log, "12345"));
  ASSERT_EQ(symlink(log.c_str(), link.c_str()), 0);
  FileFacts of_log, of_link;
  ASSERT_TRUE(files_.Inspect(ShortText(log), &of_log).ok);
  ASSERT_TRUE(files_.Inspect(ShortText(link), &of_link).ok);
  EXPECT_EQ(of_link.kind, FileKind::Regular);
  EXPECT_EQ(of_link.size, 5);
  EXPECT_TRUE(of_link.identity == of_log.identity);
}

// A write reaches the end of a chain of links, made or not, in a missing
// folder too; a loop of links has no end and leaves the name.
TEST_F(PosixFileSystemTest, ALinkLeadsAWriteToTheNameAtItsEnd) {
  ASSERT_TRUE(WriteWholeFile(File("made.txt"), "x"));
  struct Link {
    const char* name;
    std::string leads_to;
  };
  const Link kLinks[] = {{"to-made", "made.txt"},
                         {"to-new", "new.txt"},
                         {"absolute", File("abs.txt")},
                         {"chain", "to-new"},
                         {"into-missing", "gone/new.txt"},
                         {"loop-a", "loop-b"},
                         {"loop-b", "loop-a"}};
  for (const Link& link : kLinks) {
    ASSERT_EQ(symlink(link.leads_to.c_str(), File(link.name).c_str()), 0);
  }
  struct Case {
    std::string name;
    std::string target;
  };
  const Case kCases[] = {
      {File("plain.txt"), File("plain.txt")},       {File("made.txt"), File("made.txt")},
      {File("to-made"), File("made.txt")},          {File("to-new"), File("new.txt")},
      {File("absolute"), File("abs.txt")},          {File("chain"), File("new.txt")},
      {File("into-missing"), File("gone/new.txt")}, {File("loop-a"), File("loop-a")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files_.LinkTarget(ShortText(c.name)), c.target);
  }
}

// The file a link leads to is replaced, and the link stays; until the
// commit the new file has no name, so a run killed then leaves nothing.
TEST_F(PosixFileSystemTest, AReplacingFileFollowsALinkAndIsUnnamedUntilCommitted) {
  ASSERT_TRUE(WriteWholeFile(File("target.txt"), "old"));
  ASSERT_EQ(chmod(File("target.txt").c_str(), 0640), 0);
  ASSERT_EQ(symlink("target.txt", File("link.txt").c_str()), 0);
  ReplacingFile file(files_);
  ASSERT_TRUE(file.Create(ShortText(File("link.txt"))).ok);
  ASSERT_TRUE(file.WriteAll("new").ok);
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    ++entries;
    EXPECT_TRUE(entry.path().filename() == "target.txt" || entry.path().filename() == "link.txt")
        << entry.path();
  }
  EXPECT_EQ(entries, 2u);
  ASSERT_TRUE(file.Commit(/*lasting=*/false).ok);
  struct stat status;
  ASSERT_EQ(lstat(File("link.txt").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(File("target.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadWholeFile(File("target.txt")), "new");
}

// A kill between naming the new file and the rename leaves that name behind;
// the next replacement takes it away, and a link planted there instead keeps
// what it leads to.
TEST_F(PosixFileSystemTest, WhatAKilledReplacementLeftIsTakenAwayByTheNext) {
  struct Case {
    const char* what;
    bool planted_link;
  } cases[] = {{"a new file a kill left", false}, {"a link planted in its place", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_);
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
    ASSERT_TRUE(WriteWholeFile(File("np.txt"), "old"));
    ASSERT_TRUE(WriteWholeFile(File("play.log"), "records"));
    if (c.planted_link) {
      ASSERT_EQ(symlink("play.log", File("np.txt.plog-new").c_str()), 0);
    } else {
      ASSERT_TRUE(WriteWholeFile(File("np.txt.plog-new"), "new line a kill left"));
    }
    ReplacingFile file(files_);
    ASSERT_TRUE(file.Create(ShortText(File("np.txt"))).ok);
    ASSERT_TRUE(file.WriteAll("new").ok);
    ASSERT_TRUE(file.Commit(/*lasting=*/false).ok);
    EXPECT_EQ(ReadWholeFile(File("np.txt")), "new");
    EXPECT_EQ(ReadWholeFile(File("play.log")), "records");
    EXPECT_EQ(FolderNames(folder_), (std::set<std::string>{"np.txt", "play.log"}));
  }
}

// chattr needs root (CAP_LINUX_IMMUTABLE) and a file system that keeps the
// flag (ext4, xfs, btrfs; not tmpfs or overlayfs).
TEST_F(PosixFileSystemTest, AnAppendOnlyLogTakesRecords) {
  const std::string log = File("play.log");
  ASSERT_TRUE(WriteWholeFile(log, RecordBytes(1, "one")));
  const std::string quiet = " >/dev/null 2>&1";
  if (std::system(("chattr +a '" + log + "'" + quiet).c_str()) != 0) {
    GTEST_SKIP() << "chattr +a is refused here (not root, or a file system without the flag)";
  }
  AppendPlayRecord(files_, ShortText(log), 2, "two");
  FileHandle file;
  ASSERT_TRUE(files_.Open(ShortText(log), OpenMode::MendExisting, &file).ok);
  EXPECT_FALSE(files_.CutBack(file, 0).ok) << "the flag holds";
  files_.Close(file);
  std::system(("chattr -a '" + log + "'" + quiet).c_str());
  EXPECT_EQ(ReadWholeFile(log), RecordBytes(1, "one") + RecordBytes(2, "two"));
}

}  // namespace
