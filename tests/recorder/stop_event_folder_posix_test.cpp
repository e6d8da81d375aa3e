/*
 * Runs the choice of a per-user folder against real directories under a temporary root. A given
 * absolute runtime folder is used or refused, with no second choice; without one, the user's
 * folder under the runtime root comes first and a folder in the home second. The cases share one
 * loop: a prepare function sets up the directories and fills in what to expect, then the loop
 * makes the call and checks the path, the fault and the modes left on disk. The later tests cover
 * what does not fit that table: repeated starts, defaults, a failing mkdir and folders of another
 * user.
 */
#include "recorder/stop_event_folder_posix.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/program_run.h"

namespace {

// Uses lstat, so a link gives its own mode and not its target's. A missing path gives 0, which
// can't equal a real folder's mode.
mode_t ModeOf(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// Each case gets a new root with "run/user" and "home" in it, never the
// machine's own.
struct Places {
  std::string root;
  std::string user_runtime;  // root/run/user/<uid>, not made
  std::string fallback;      // root/home/.plogd, not made
  // An empty runtime becomes a null pointer, which stands for an unset variable. Otherwise the
  // result points into the caller's string, which must outlive the call that uses it.
  FolderPlaces Given(const std::string& runtime) const {
    return {runtime.empty() ? nullptr : runtime.c_str(), root + "/run/user", root + "/home"};
  }
};

// An empty root in the result means that no temporary folder could be made, so callers assert on
// it first. The folders are made from the top down because mkdir makes one level at a time.
Places NewPlaces() {
  Places places;
  places.root = MakeTempFolder();
  if (places.root.empty()) return places;
  mkdir((places.root + "/run").c_str(), 0755);
  mkdir((places.root + "/run/user").c_str(), 0755);
  mkdir((places.root + "/home").c_str(), 0755);
  places.user_runtime = places.root + "/run/user/" + std::to_string(getuid());
  places.fallback = places.root + "/home/.plogd";
  return places;
}

TEST(StopEventFolderTest, UsesOnlyAFolderPrivateToTheUser) {
  struct Case {
    const char* name;
    // Prepares the places; gives the XDG_RUNTIME_DIR value to try ("" for
    // unset) and the folder expected ("" for a refusal).
    std::function<void(const Places& places, std::string* runtime, std::string* expected)> prepare;
    FolderUse use;
    const char* fault;  // null where the folder is used
  };
  const Case kCases[] = {
      {"private runtime folder",
       [](const Places& places, std::string* runtime, std::string* expected) {
         *runtime = *expected = places.root + "/run";
         chmod(runtime->c_str(), 0700);
       },
       FolderUse::Find, nullptr},
      {"runtime folder that others may enter",
       [](const Places& places, std::string* runtime, std::string*) {
         *runtime = places.root + "/run";
         // 0711 gives others no right to list the folder, only to pass through it, and that alone
         // is enough for a refusal.
         chmod(runtime->c_str(), 0711);
       },
       FolderUse::Create, "lets other users in"},
      {"runtime folder given as a link to a private one",
       [](const Places& places, std::string* runtime, std::string*) {
         // The target is private and would pass by itself, so the link is the one reason left for
         // the refusal.
         mkdir(places.user_runtime.c_str(), 0700);
         *runtime = places.root + "/link";
         symlink(places.user_runtime.c_str(), runtime->c_str());
       },
       FolderUse::Create, "is a symbolic link"},
      {"runtime folder missing",
       [](const Places& places, std::string* runtime, std::string*) {
         *runtime = places.root + "/missing";
       },
       FolderUse::Create, "is missing"},
      {"unset: the user's runtime folder, before any fallback",
       [](const Places& places, std::string*, std::string* expected) {
         *expected = places.user_runtime;
         mkdir(places.user_runtime.c_str(), 0700);
       },
       FolderUse::Create, nullptr},
      {"relative runtime folder counts as unset",
       [](const Places& places, std::string* runtime, std::string* expected) {
         *runtime = "run";
         *expected = places.user_runtime;
         mkdir(places.user_runtime.c_str(), 0700);
       },
       FolderUse::Find, nullptr},
      {"unset: a user's runtime folder open to others is passed by",
       [](const Places& places, std::string*, std::string* expected) {
         mkdir(places.user_runtime.c_str(), 0700);
         // The mode given to mkdir is reduced by the umask, so a strict umask could leave the
         // folder private. chmod sets 0755 whatever the umask is.
         chmod(places.user_runtime.c_str(), 0755);
         *expected = places.fallback;
       },
       FolderUse::Create, nullptr},
      {"unset: fallback folder not there yet, only looked for",
       [](const Places&, std::string*, std::string*) {}, FolderUse::Find, "is missing"},
      {"unset: fallback folder made in the home",
       [](const Places& places, std::string*, std::string* expected) {
         *expected = places.fallback;
       },
       FolderUse::Create, nullptr},
      {"fallback folder made by somebody open to others",
       [](const Places& places, std::string*, std::string*) {
         mkdir(places.fallback.c_str(), 0700);
         chmod(places.fallback.c_str(), 0755);
       },
       FolderUse::Create, "lets other users in"},
      {"fallback folder is a link",
       [](const Places& places, std::string*, std::string*) {
         mkdir((places.root + "/elsewhere").c_str(), 0700);
         symlink((places.root + "/elsewhere").c_str(), places.fallback.c_str());
       },
       FolderUse::Create, "is a symbolic link"},
      {"fallback name taken by a file",
       [](const Places& places, std::string*, std::string*) {
         // The name exists, so the fault tells what is there, and make_error is still expected to
         // be 0.
         WriteWholeFile(places.fallback, "");
       },
       FolderUse::Create, "is not a folder"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Places places = NewPlaces();
    ASSERT_FALSE(places.root.empty());
    std::string runtime, expected;
    c.prepare(places, &runtime, &expected);
    SocketFolder folder = StopEventFolder(places.Given(runtime), c.use);
    // EXPECT_STREQ takes two null pointers as equal and null as different from any text, so one
    // line covers both used and refused folders.
    EXPECT_STREQ(folder.fault, c.fault);
    EXPECT_EQ(folder.make_error, 0);
    if (!expected.empty()) {
      EXPECT_EQ(folder.path, expected);
      // The mask 07777 drops the file type and keeps the permission and special bits, so a folder
      // with a sticky bit would fail too. For a fallback made by the call, this checks the mode it
      // was made with.
      EXPECT_EQ(ModeOf(expected) & 07777, 0700u);
    }
    // A fallback that was wrongly made would have mode 0700. A missing one gives 0 and one
    // prepared as open gives 0755, so both pass.
    if (expected != places.fallback) {
      EXPECT_NE(ModeOf(places.fallback) & 07777, 0700u) << "a fallback was made that is not used";
    }
  }
}

// A service's start (XDG_RUNTIME_DIR set to the user's runtime folder) and
// a start from cron or su (unset) find the one folder.
TEST(StopEventFolderTest, EveryStartOfTheUserFindsTheSameFolder) {
  Places places = NewPlaces();
  ASSERT_FALSE(places.root.empty());
  // Without this folder the two calls with no runtime value would turn to the home instead.
  ASSERT_EQ(mkdir(places.user_runtime.c_str(), 0700), 0);
  EXPECT_EQ(StopEventFolder(places.Given(places.user_runtime), FolderUse::Create).path,
            places.user_runtime);
  EXPECT_EQ(StopEventFolder(places.Given(""), FolderUse::Create).path, places.user_runtime);
  EXPECT_EQ(StopEventFolder(places.Given(""), FolderUse::Find).path, places.user_runtime);
}

TEST(StopEventFolderTest, TheDefaultsAreTheSystemsRuntimeFolders) {
  EXPECT_EQ(FolderPlaces().user_runtime_root, "/run/user");
  // With no runtime value, no such root and no home, nothing can be used. The path still names the
  // fallback, with ~ in place of the home.
  SocketFolder homeless = StopEventFolder({nullptr, "/nonexistent-root", ""}, FolderUse::Create);
  EXPECT_EQ(homeless.path, "~/.plogd");
  EXPECT_STREQ(homeless.fault, "is missing");
}

// The system's reason, not only "is missing", where the fallback folder
// cannot be made.
TEST(StopEventFolderTest, AFallbackFolderThatCannotBeMadeGivesTheSystemsCode) {
  std::string root = MakeTempFolder();
  ASSERT_FALSE(root.empty());
  // This home is not made, so mkdir of .plogd inside it fails with ENOENT for want of a parent.
  const std::string gone = root + "/gone";
  SocketFolder made = StopEventFolder({nullptr, root, gone}, FolderUse::Create);
  EXPECT_EQ(made.path, gone + "/.plogd");
  EXPECT_STREQ(made.fault, "is missing");
  EXPECT_EQ(made.make_error, ENOENT);
  // Only looked for: nothing was made, so nothing failed.
  EXPECT_EQ(StopEventFolder({nullptr, root, gone}, FolderUse::Find).make_error, 0);
}

// Another user's folder where the user's runtime folder or fallback would
// be: passed by, or refused, never used.
TEST(StopEventFolderTest, RefusesAFolderOfAnotherUser) {
  // Only root may give a folder away with chown.
  if (geteuid() != 0) GTEST_SKIP() << "not root: no folder of another user can be made";
  Places places = NewPlaces();
  ASSERT_FALSE(places.root.empty());
  ASSERT_EQ(mkdir(places.user_runtime.c_str(), 0700), 0);
  ASSERT_EQ(chown(places.user_runtime.c_str(), 65534, 65534), 0);
  // With no runtime value, the foreign folder is passed by and the call makes the fallback. The
  // next call names the same foreign folder outright and is refused.
  EXPECT_EQ(StopEventFolder(places.Given(""), FolderUse::Create).path, places.fallback);
  EXPECT_STREQ(StopEventFolder(places.Given(places.user_runtime), FolderUse::Create).fault,
               "belongs to another user");
  // Removes the fallback that the call above made; the mkdir that follows would fail on an
  // existing name.
  ASSERT_EQ(rmdir(places.fallback.c_str()), 0);
  ASSERT_EQ(mkdir(places.fallback.c_str(), 0700), 0);
  ASSERT_EQ(chown(places.fallback.c_str(), 65534, 65534), 0);
  // The runtime folder still belongs to the other user, so the search goes on to the fallback.
  // That is the last place, so a foreign owner there ends in a refusal.
  EXPECT_STREQ(StopEventFolder(places.Given(""), FolderUse::Create).fault,
               "belongs to another user");
}

}  // namespace
