/*
 * Walks the lock through its states in one temporary folder: log missing, held, refused to a
 * second object, then freed. Each step relies on what the earlier ones left held, so their order
 * matters.
 */
#include "recorder/play_log_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/program_run.h"

namespace {

// Two objects stand for two recorders: the lock is not the process's.
TEST(PlayLogLockTest, OneHolderForEachLog) {
  const std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string log = JoinPath(folder, "play.log");
  const std::string other_log = JoinPath(folder, "other.log");
  std::unique_ptr<PlayLogLock> first = PlatformPlayLogLock();
  std::unique_ptr<PlayLogLock> second = PlatformPlayLogLock();
  EXPECT_EQ(first->Take(log), LogLock::Unlocked) << "a log not made yet";
  ASSERT_TRUE(WriteWholeFile(log, "") && WriteWholeFile(other_log, ""));
  EXPECT_EQ(first->Take(log), LogLock::Held);
  EXPECT_EQ(first->Take(log), LogLock::Held) << "held already";
  EXPECT_EQ(second->Take(log), LogLock::HeldByAnother);
  // The "." folder spells the same file differently, so the refusal must follow the file, not the
  // text of its name.
  EXPECT_EQ(second->Take(JoinPath(JoinPath(folder, "."), "play.log")), LogLock::HeldByAnother)
      << "another name of the log";
  std::unique_ptr<PlayLogLock> third = PlatformPlayLogLock();
  EXPECT_EQ(third->Take(other_log), LogLock::Held) << "another log";
  first->Release();
  EXPECT_EQ(second->Take(log), LogLock::Held) << "let go";
  // By now second is the holder; destroying it without Release must free the log for a new object.
  first.reset();
  second.reset();
  EXPECT_EQ(PlatformPlayLogLock()->Take(log), LogLock::Held) << "gone with its holder";
}

}  // namespace
