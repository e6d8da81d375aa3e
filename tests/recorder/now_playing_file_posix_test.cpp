// What the Linux replacement leaves alone: a device and a link are written
// through, never renamed over; the file's permissions stay.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "common/file_system.h"
#include "recorder/now_playing_file.h"
#include "tests/support/program_run.h"

namespace {

TEST(NowPlayingFilePosixTest, ADeviceIsWrittenThroughNotReplaced) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  // A null device of the test's own, so that a fault never touches /dev/null.
  const std::string device = JoinPath(folder, "null");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "no device can be made here (not the superuser)";
  }
  EXPECT_TRUE(PlatformNowPlayingFile(PlatformFileSystem()).Replace(device, "line\r\n").ok);
  struct stat status;
  ASSERT_EQ(lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST(NowPlayingFilePosixTest, ALinkIsWrittenThroughAndPermissionsStay) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string target = JoinPath(folder, "target.txt");
  const std::string link = JoinPath(folder, "np.txt");
  ASSERT_TRUE(WriteWholeFile(target, "old\r\n"));
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(symlink("target.txt", link.c_str()), 0);
  NowPlayingFile& file = PlatformNowPlayingFile(PlatformFileSystem());
  EXPECT_TRUE(file.Replace(link, "through the link\r\n").ok);
  struct stat status;
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ReadWholeFile(target), "through the link\r\n");

  EXPECT_TRUE(file.Replace(target, "replaced\r\n").ok);
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadWholeFile(link), "replaced\r\n");
}

}  // namespace
