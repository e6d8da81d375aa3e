#include "recorder/stop_event_folder_posix.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/program_run.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

TEST(StopEventFolderTest, UsesOnlyAFolderPrivateToTheUser) {
  const std::string uid = std::to_string(getuid());
  struct Case {
    const char* name;
    // Prepares a new temporary root; gives the XDG_RUNTIME_DIR value to try
    // ("" for unset) and the folder expected ("" for a refusal).
    std::function<void(const std::string& root, std::string* runtime, std::string* expected)>
        prepare;
    FolderUse use;
    const char* fault;  // null where the folder is used
  };
  const Case kCases[] = {
      {"private runtime folder",
       [](const std::string& root, std::string* runtime, std::string* expected) {
         *runtime = *expected = root + "/run";
         mkdir(runtime->c_str(), 0700);
       },
       FolderUse::Find, nullptr},
      {"runtime folder that others may enter",
       [](const std::string& root, std::string* runtime, std::string*) {
         *runtime = root + "/run";
         mkdir(runtime->c_str(), 0700);
         chmod(runtime->c_str(), 0711);
       },
       FolderUse::Create, "lets other users in"},
      {"runtime folder given as a link to a private one",
       [](const std::string& root, std::string* runtime, std::string*) {
         mkdir((root + "/run").c_str(), 0700);
         *runtime = root + "/link";
         symlink((root + "/run").c_str(), runtime->c_str());
       },
       FolderUse::Create, "is a symbolic link"},
      {"runtime folder missing",
       [](const std::string& root, std::string* runtime, std::string*) {
         *runtime = root + "/missing";
       },
       FolderUse::Create, "is missing"},
      {"unset: fallback folder not there yet, only looked for",
       [](const std::string&, std::string*, std::string*) {}, FolderUse::Find, "is missing"},
      {"unset: fallback folder made",
       [uid](const std::string& root, std::string*, std::string* expected) {
         *expected = root + "/plogd-" + uid;
       },
       FolderUse::Create, nullptr},
      {"relative runtime folder counts as unset",
       [uid](const std::string& root, std::string* runtime, std::string* expected) {
         *runtime = "run";
         *expected = root + "/plogd-" + uid;
       },
       FolderUse::Create, nullptr},
      {"fallback folder made by somebody open to others",
       [uid](const std::string& root, std::string*, std::string*) {
         std::string folder = root + "/plogd-" + uid;
         mkdir(folder.c_str(), 0700);
         chmod(folder.c_str(), 0755);
       },
       FolderUse::Create, "lets other users in"},
      {"fallback folder is a link",
       [uid](const std::string& root, std::string*, std::string*) {
         mkdir((root + "/elsewhere").c_str(), 0700);
         symlink((root + "/elsewhere").c_str(), (root + "/plogd-" + uid).c_str());
       },
       FolderUse::Create, "is a symbolic link"},
      {"fallback name taken by a file",
       [uid](const std::string& root, std::string*, std::string*) {
         WriteWholeFile(root + "/plogd-" + uid, "");
       },
       FolderUse::Create, "is not a folder"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string root = MakeTempFolder();
    ASSERT_FALSE(root.empty());
    std::string runtime, expected;
    c.prepare(root, &runtime, &expected);
    SocketFolder folder = StopEventFolder(runtime.empty() ? nullptr : runtime.c_str(), root, c.use);
    EXPECT_STREQ(folder.fault, c.fault);
    EXPECT_EQ(folder.make_error, 0);
    if (!expected.empty()) {
      EXPECT_EQ(folder.path, expected);
      EXPECT_EQ(ModeOf(expected) & 07777, 0700u);
    }
  }
}

// The system's reason, not only "is missing", where the fallback folder
// cannot be made.
TEST(StopEventFolderTest, AFallbackFolderThatCannotBeMadeGivesTheSystemsCode) {
  std::string root = MakeTempFolder();
  ASSERT_FALSE(root.empty());
  const std::string gone = root + "/gone";
  SocketFolder made = StopEventFolder(nullptr, gone, FolderUse::Create);
  EXPECT_EQ(made.path, gone + "/plogd-" + std::to_string(getuid()));
  EXPECT_STREQ(made.fault, "is missing");
  EXPECT_EQ(made.make_error, ENOENT);
  // Only looked for: nothing was made, so nothing failed.
  EXPECT_EQ(StopEventFolder(nullptr, gone, FolderUse::Find).make_error, 0);
}

TEST(StopEventFolderTest, RefusesAFolderOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: no folder of another user can be made";
  std::string root = MakeTempFolder();
  ASSERT_FALSE(root.empty());
  std::string folder = root + "/plogd-" + std::to_string(getuid());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_STREQ(StopEventFolder(nullptr, root, FolderUse::Create).fault, "belongs to another user");
  EXPECT_STREQ(StopEventFolder(folder.c_str(), root, FolderUse::Create).fault,
               "belongs to another user");
}

}  // namespace
