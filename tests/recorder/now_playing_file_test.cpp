#include "recorder/now_playing_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/program_run.h"

namespace {

const ShortText kNoLog;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Line `i` of the poller test: its number, a run of x whose length follows
// from the number, and CR LF, so that any part of it is told from the whole.
std::string NumberedLine(int i) {
  return std::to_string(i) + ":" + std::string(10 + i % 50, 'x') + "\r\n";
}

bool IsWholeNumberedLine(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  int i = std::stoi(text.substr(0, colon));
  return text == NumberedLine(i);
}

TEST(NowPlayingFileTest, ReplacesTheLineAndLeavesNoOtherFile) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string name = JoinPath(folder, "np.txt");
  NowPlayingFile& file = PlatformNowPlayingFile(PlatformFileSystem());
  for (const char* line : {"first\r\n", "a longer second line\r\n", "3\r\n"}) {
    SCOPED_TRACE(line);
    IoResult result = file.Replace(name, line, kNoLog);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(ReadWholeFile(name), line);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"np.txt"});
  }
}

// A file that may not be written is not replaced behind its back: the line
// is refused and the old one stays.
TEST(NowPlayingFileTest, AReadOnlyFileIsRefusedAndKeepsItsLine) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string name = JoinPath(folder, "np.txt");
  ASSERT_TRUE(WriteWholeFile(name, "old\r\n"));
  namespace fs = std::filesystem;
  fs::permissions(name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  if (std::ofstream(name, std::ios::app).is_open()) {
    fs::permissions(name, fs::perms::owner_write, fs::perm_options::add);
    GTEST_SKIP() << "this user writes read-only files (the superuser, under Wine too); on "
                    "Linux NowPlayingFilePosixTest.AnotherUsersFileIsRefused covers a file it "
                    "may not write, on Windows this run leaves the refusal untested";
  }
  IoResult result = PlatformNowPlayingFile(PlatformFileSystem()).Replace(name, "new\r\n", kNoLog);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(ReadWholeFile(name), "old\r\n");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"np.txt"});
  fs::permissions(name, fs::perms::owner_write, fs::perm_options::add);
}

TEST(NowPlayingFileTest, AFolderThatIsNotThereFailsAndLeavesNothing) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string name = JoinPath(JoinPath(folder, "missing"), "np.txt");
  IoResult result = PlatformNowPlayingFile(PlatformFileSystem()).Replace(name, "line\r\n", kNoLog);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error_code, 0u);
  EXPECT_TRUE(FilesIn(folder).empty());
}

// An overlay reads the file once a millisecond while the title changes 1,000
// times: it finds the file neither empty nor with part of a line.
TEST(NowPlayingFileTest, APollerNeverSeesAnEmptyOrPartLine) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string name = JoinPath(folder, "np.txt");
  NowPlayingFile& file = PlatformNowPlayingFile(PlatformFileSystem());
  ASSERT_TRUE(file.Replace(name, NumberedLine(0), kNoLog).ok);

  std::atomic<bool> done{false};
  int whole = 0, empty = 0, partial = 0;
  std::thread poller([&] {
    while (!done) {
      std::optional<std::string> text = ReadWholeFile(name);
      if (text && text->empty()) ++empty;
      if (text && !text->empty() && !IsWholeNumberedLine(*text)) ++partial;
      if (text && IsWholeNumberedLine(*text)) ++whole;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  int refused = 0;
  for (int i = 1; i <= 1000; ++i) {
    if (!file.Replace(name, NumberedLine(i), kNoLog).ok) ++refused;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  done = true;
  poller.join();
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(partial, 0);
  EXPECT_GT(whole, 0);
  EXPECT_EQ(ReadWholeFile(name), NumberedLine(1000));
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"np.txt"});
}

// The rewrite in place looks at the file it opened, whatever name led there:
// the play log by another name takes nothing and loses nothing. A write that
// fails (a full disk) leaves the old line, not an emptied file.
TEST(NowPlayingFileTest, TheRewriteNeverTouchesTheLogAndKeepsTheOldLineOnAFailure) {
  MemoryFileSystem files;
  const std::string history = std::string("\xCA\x73\x8A\x28\x03") + "abc";
  files.SetContents("play.log", history);
  files.AddLink("np.txt", "play.log");
  IoResult refused = RewriteNowPlaying(files, "np.txt", "idle\r\n", "play.log");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(files.Contents("play.log"), history);
  EXPECT_EQ(files.CallCount(FileOp::Write) + files.CallCount(FileOp::CutBack), 0);

  files.SetContents("now.txt", "Now: an older line\r\n");
  files.CutNthWrite(1, 4);  // takes "Was:" of the new line, then the disk is full
  files.FailNth(FileOp::Write, 1, /*error_code=*/112);
  IoResult failed = RewriteNowPlaying(files, "now.txt", "Was: new\r\n", "play.log");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error_code, 112u);
  EXPECT_EQ(files.Contents("now.txt"), "Now: an older line\r\n");

  EXPECT_TRUE(RewriteNowPlaying(files, "now.txt", "Now: new\r\n", "play.log").ok);
  EXPECT_EQ(files.Contents("now.txt"), "Now: new\r\n");
  EXPECT_EQ(files.OpenHandles(), 0u);
}

}  // namespace
