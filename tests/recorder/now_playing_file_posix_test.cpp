// What the Linux replacement leaves alone: a device and a link are written
// through, never renamed over; another user's file is not replaced; the
// file's permissions stay, and a new one gets what the umask leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/file_system.h"
#include "recorder/now_playing_file.h"
#include "tests/support/program_run.h"

namespace {

const ShortText kNoLog;

TEST(NowPlayingFilePosixTest, ADeviceIsWrittenThroughNotReplaced) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  // A null device of the test's own, so that a fault never touches /dev/null.
  const std::string device = JoinPath(folder, "null");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "no device can be made here (not the superuser)";
  }
  EXPECT_TRUE(PlatformNowPlayingFile(PlatformFileSystem()).Replace(device, "line\r\n", kNoLog).ok);
  struct stat status;
  ASSERT_EQ(lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A name made new gets the mode of any new file, not the 0600 of the
// temporary file it starts as.
TEST(NowPlayingFilePosixTest, ANewFileGetsTheModeTheUmaskLeaves) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string name = JoinPath(folder, "np.txt");
  const mode_t earlier = umask(027);
  const bool replaced =
      PlatformNowPlayingFile(PlatformFileSystem()).Replace(name, "new\r\n", kNoLog).ok;
  umask(earlier);
  EXPECT_TRUE(replaced);
  struct stat status;
  ASSERT_EQ(stat(name.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadWholeFile(name), "new\r\n");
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
  EXPECT_TRUE(file.Replace(link, "through the link\r\n", kNoLog).ok);
  struct stat status;
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ReadWholeFile(target), "through the link\r\n");

  EXPECT_TRUE(file.Replace(target, "replaced\r\n", kNoLog).ok);
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadWholeFile(link), "replaced\r\n");
}

// The superuser's file in a folder that everybody may write to: a user who
// may not write the file could still rename a new one over it, and must not.
TEST(NowPlayingFilePosixTest, AnotherUsersFileIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: there is no other user to act as";
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  const std::string name = JoinPath(folder, "np.txt");
  ASSERT_TRUE(WriteWholeFile(name, "old\r\n"));
  ASSERT_EQ(chmod(name.c_str(), 0644), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 3: the other user cannot reach the folder, and the test says nothing.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    if (access(folder.c_str(), W_OK | X_OK) != 0) _exit(3);
    IoResult result = PlatformNowPlayingFile(PlatformFileSystem()).Replace(name, "new\r\n", kNoLog);
    _exit(result.ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the other user cannot reach " << folder;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the line was put in place";
  EXPECT_EQ(ReadWholeFile(name), "old\r\n");
  struct stat status_after;
  ASSERT_EQ(stat(name.c_str(), &status_after), 0);
  EXPECT_EQ(status_after.st_uid, 0u);
}

}  // namespace
