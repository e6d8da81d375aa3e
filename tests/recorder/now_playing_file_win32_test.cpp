// The Windows replacement writes a device through, never renames over it.
#include <gtest/gtest.h>

#include "common/file_system.h"
#include "recorder/now_playing_file.h"

namespace {

TEST(NowPlayingFileWin32Test, TheNullDeviceIsWrittenThrough) {
  IoResult result = PlatformNowPlayingFile(PlatformFileSystem()).Replace("NUL", "line\r\n");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.bytes, 6u);
}

}  // namespace
