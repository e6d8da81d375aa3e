/*
 * Covers the text form of a ListenMark, its strict parser and its replacement on disk.
 * ListenMarkText writes a version line and, when the mark has a listen, its time and same_second;
 * ParseListenMark accepts just that form, or an empty file. WriteListenMark puts the new text in a
 * file beside the old one and renames it, so a failure at any step leaves the old mark.
 */
#include "export/listen_mark.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/memory_file_system.h"

namespace {

TEST(ListenMarkTest, TextOfAMark) {
  // Without a listen the version line is the whole text.
  EXPECT_EQ(ListenMarkText(ListenMark()), "plogx mark 1\n");
  EXPECT_EQ(ListenMarkText(ListenMark{true, 1797905398, 2}),
            "plogx mark 1\nlistened_at 1797905398\nsame_second 2\n");
}

TEST(ListenMarkTest, OnlyAMarkOfPlogxReads) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<ListenMark> mark;
  };
  // A valid mark with no listen, as opposed to nullopt, which says the text is no mark at all.
  const ListenMark kNone;
  // The flag tells whether there is a listen, not the time, so listened_at 0 is valid while
  // same_second starts at 1. A number of 19 digits is refused even though this one would fit in 64
  // bits. The play log's literal is split after \x05 because the "A" would otherwise be read as
  // another hex digit of the escape; its length is 5 bytes and 5 characters, 10.
  const Case kCases[] = {
      {"a listen", "plogx mark 1\nlistened_at 1797905398\nsame_second 2\n",
       ListenMark{true, 1797905398, 2}},
      {"no listen yet", "plogx mark 1\n", kNone},
      {"an empty file", "", kNone},
      {"the first line alone, no line end", "plogx mark 1", std::nullopt},
      {"another version", "plogx mark 2\n", std::nullopt},
      {"a play log",
       std::string("\xCA\x73\x8A\x28\x05"
                   "A - B",
                   10),
       std::nullopt},
      {"CR LF line ends", "plogx mark 1\r\nlistened_at 1\r\nsame_second 1\r\n", std::nullopt},
      {"no same_second", "plogx mark 1\nlistened_at 1797905398\n", std::nullopt},
      {"same_second 0", "plogx mark 1\nlistened_at 1797905398\nsame_second 0\n", std::nullopt},
      {"a leading 0", "plogx mark 1\nlistened_at 01797905398\nsame_second 1\n", std::nullopt},
      {"listened_at 0", "plogx mark 1\nlistened_at 0\nsame_second 1\n", ListenMark{true, 0, 1}},
      {"a sign", "plogx mark 1\nlistened_at -5\nsame_second 1\n", std::nullopt},
      {"no number", "plogx mark 1\nlistened_at \nsame_second 1\n", std::nullopt},
      {"19 digits", "plogx mark 1\nlistened_at 1234567890123456789\nsame_second 1\n", std::nullopt},
      {"more after it", "plogx mark 1\nlistened_at 1\nsame_second 1\nx\n", std::nullopt},
      {"the last line end missing", "plogx mark 1\nlistened_at 1\nsame_second 1", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseListenMark(c.text), c.mark);
  }
}

// The mark takes its new text whole or keeps the old one.
TEST(ListenMarkTest, AFailedWriteKeepsTheOldMark) {
  const std::string kOld = "plogx mark 1\nlistened_at 5\nsame_second 1\n";
  const std::string kNew = "plogx mark 1\nlistened_at 7\nsame_second 3\n";
  // The steps of a replacement, each made to fail at its first call.
  for (FileOp op : {FileOp::CreateBeside, FileOp::Write, FileOp::Flush, FileOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(op));
    MemoryFileSystem files;
    files.SetContents("mark", kOld);
    files.FailNth(op, 1, 28);
    EXPECT_FALSE(WriteListenMark(files, "mark", ListenMark{true, 7, 3}).ok);
    // Compares all files, so a new file left behind beside the mark would fail here as well.
    EXPECT_EQ(files.AllContents(), (std::map<std::string, std::string>{{"mark", kOld}}));
  }
  MemoryFileSystem files;
  files.SetContents("mark", kOld);
  EXPECT_TRUE(WriteListenMark(files, "mark", ListenMark{true, 7, 3}).ok);
  // After the rename the mark is again the only file.
  EXPECT_EQ(files.AllContents(), (std::map<std::string, std::string>{{"mark", kNew}}));
}

}  // namespace
