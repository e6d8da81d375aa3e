/*
 * Follows one file handle through moves, refused calls and reopening, using the in-memory file
 * system's counts of open handles and close calls to show that it is given up exactly once.
 */
#include "common/scoped_file.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/memory_file_system.h"

namespace {

TEST(ScopedFileTest, OneOwnerClosesTheFileOnceWhereverItMoved) {
  MemoryFileSystem files;
  files.SetContents("a", "x");
  {
    ScopedFile first;
    ASSERT_TRUE(first.Open(files, ShortText("a"), OpenMode::ReadExisting).ok);
    ScopedFile second(std::move(first));
    EXPECT_FALSE(first.is_open());
    EXPECT_TRUE(second.is_open());
    ScopedFile third;
    third = std::move(second);
    EXPECT_EQ(files.OpenHandles(), 1u);
  }
  // Three objects have been destroyed, but only the last held the handle; a moved-from one that
  // still closed it would raise the close count above 1.
  EXPECT_EQ(files.OpenHandles(), 0u);
  EXPECT_EQ(files.CallCount(FileOp::Close), 1);
}

TEST(ScopedFileTest, CloseTellsARefusedCloseAndARefusedOpenHoldsNothing) {
  MemoryFileSystem files;
  files.SetContents("a", "x");
  files.FailNth(FileOp::Close, 1, /*error_code=*/28);
  ScopedFile file;
  ASSERT_TRUE(file.Open(files, ShortText("a"), OpenMode::ReadExisting).ok);
  IoResult closed = file.Close();
  EXPECT_FALSE(closed.ok);
  EXPECT_EQ(closed.error_code, 28u);
  // Even a refused close gives the handle up, so this call succeeds without reaching the file
  // system and the count below stays at 1.
  EXPECT_TRUE(file.Close().ok);  // nothing held: no second close
  EXPECT_EQ(files.CallCount(FileOp::Close), 1);

  EXPECT_FALSE(file.Open(files, ShortText("absent"), OpenMode::ReadExisting).ok);
  EXPECT_FALSE(file.is_open());
}

TEST(ScopedFileTest, AnOpenClosesWhatWasHeldFirst) {
  MemoryFileSystem files;
  files.SetContents("a", "x");
  files.SetContents("b", "y");
  ScopedFile file;
  ASSERT_TRUE(file.Open(files, ShortText("a"), OpenMode::ReadExisting).ok);
  ASSERT_TRUE(file.Open(files, ShortText("b"), OpenMode::ReadExisting).ok);
  // One open handle shows that the first file was closed; reading 'y' shows that the one left
  // belongs to "b".
  EXPECT_EQ(files.OpenHandles(), 1u);
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1).bytes, 1u);
  EXPECT_EQ(byte, 'y');
}

}  // namespace
