// The Windows replacement writes a device through, never renames over it; nor
// over a file of several names, which all keep showing the line.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/file_system.h"
#include "recorder/now_playing_file.h"
#include "tests/support/program_run.h"

namespace {

TEST(NowPlayingFileWin32Test, TheNullDeviceIsWrittenThrough) {
  IoResult result = PlatformNowPlayingFile(PlatformFileSystem()).Replace("NUL", "line\r\n");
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
  EXPECT_TRUE(PlatformNowPlayingFile(PlatformFileSystem()).Replace(name, "new\r\n").ok);
  EXPECT_EQ(ReadWholeFile(name), "new\r\n");
  EXPECT_EQ(ReadWholeFile(other), "new\r\n");
}

}  // namespace
