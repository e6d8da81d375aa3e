// The Windows replacement writes a device through, never renames over it; nor
// over a file of several names, which all keep showing the line. In a
// double-byte code page it finds the folder of a name whose last part holds a
// '\\' byte.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "common/file_system.h"
#include "common/replacing_file.h"
#include "recorder/now_playing_file.h"
#include "tests/support/program_run.h"

namespace {

const ShortText kNoLog;

TEST(NowPlayingFileWin32Test, TheNullDeviceIsWrittenThrough) {
  IoResult result = PlatformNowPlayingFile(PlatformFileSystem()).Replace("NUL", "line\r\n", kNoLog);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.bytes, 6u);
}

TEST(NowPlayingFileWin32Test, AFileOfTwoNamesIsWrittenThroughBoth) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string name = JoinPath(folder, "np.txt");
  const std::string other = JoinPath(folder, "overlay.txt");
  ASSERT_TRUE(WriteWholeFile(name, "old\r\n"));
  if (!CreateHardLinkA(other.c_str(), name.c_str(), nullptr)) {
    GTEST_SKIP() << "no hard link can be made here, error " << GetLastError();
  }
  EXPECT_TRUE(PlatformNowPlayingFile(PlatformFileSystem()).Replace(name, "new\r\n", kNoLog).ok);
  EXPECT_EQ(ReadWholeFile(name), "new\r\n");
  EXPECT_EQ(ReadWholeFile(other), "new\r\n");
}

// recorder_tests_shift_jis runs this with Wine's ANSI page at 932, where the
// second byte of 0x95 0x5C (a kanji) is '\\': the new file must go into the
// name's folder, not into a "folder" cut inside the character.
TEST(NowPlayingFileWin32Test, ADoubleByteNameIsReplacedInItsFolder) {
  if (!IsDBCSLeadByte(0x95)) GTEST_SKIP() << "ANSI code page " << GetACP() << " has no 0x95 0x5C";
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string name = JoinPath(folder, "\x95\x5C.txt");
  FileSystem& files = PlatformFileSystem();
  ASSERT_TRUE(RewriteNowPlaying(files, name, "old\r\n", kNoLog).ok);
  // Not through the now-playing file, whose rewrite in place would hide a
  // new file that cannot be made.
  ReplacingFile replacing(files);
  ASSERT_TRUE(replacing.Create(name).ok);
  ASSERT_TRUE(replacing.WriteAll("new\r\n").ok);
  EXPECT_TRUE(replacing.Commit(/*lasting=*/true).ok);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  FileHandle file;
  ASSERT_TRUE(files.Open(name, OpenMode::ReadExisting, &file).ok);
  char bytes[16];
  IoResult read = files.Read(file, bytes, sizeof(bytes));
  files.Close(file);
  EXPECT_EQ(std::string(bytes, read.bytes), "new\r\n");
}

}  // namespace
