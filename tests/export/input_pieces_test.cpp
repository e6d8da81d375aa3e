/*
 * Cuts byte strings held in a MemoryFileSystem with InputPieces and compares the pieces, the
 * number of damaged ones and the closing status. CutFile does the whole walk for the table and for
 * the long pieces: it scripts short reads, opens the file, calls Next until it returns false and
 * then takes the outcome. The last test drives InputPieces by hand, because it needs an absent
 * file and a failing read, which CutFile does not script.
 */
#include "export/input_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_file_system.h"

namespace {

struct Cut {
  std::vector<std::string> pieces;
  int64_t damaged = 0;
  StreamStatus status = StreamStatus::Ok;
};

// The pieces of `bytes`, each read giving at most `read_bytes` bytes.
Cut CutFile(const std::string& bytes, PieceCut how, size_t read_bytes, size_t longest = 64) {
  MemoryFileSystem files;
  files.SetContents("in", bytes);
  // Short reads are scripted one by one, so 400 covers every file of the table even at one byte a
  // read; the longest there has 145 bytes.
  for (int n = 1; n <= 400; ++n) files.CutNthRead(n, read_bytes);
  InputPieces pieces(files, how, longest);
  pieces.Open("in");
  Cut cut;
  // Next gives a view, and the loop copies it into a string because the result outlives `pieces`.
  std::string_view piece;
  while (pieces.Next(&piece)) cut.pieces.emplace_back(piece);
  cut.damaged = pieces.damaged();
  cut.status = pieces.status();
  // The end is final: one more Next still gives nothing.
  EXPECT_FALSE(pieces.Next(&piece));
  // Checked while `pieces` is still alive, so the end of the walk has to close the file, not the
  // destructor.
  EXPECT_EQ(files.OpenHandles(), 0u);
  return cut;
}

// Each file read whole and a byte at a time, and in reads that meet the
// buffer's end at every place: the same pieces.
TEST(InputPiecesTest, CutsLinesAndArrayValuesWhereverTheReadsEnd) {
  // Longer than CutFile's default longest of 64, so each piece holding it counts as one damaged.
  // In the lines case that makes 2, the second ended by the end of the file and not by an LF.
  const std::string kLong(70, 'x');
  struct Case {
    const char* name;
    PieceCut how;
    std::string bytes;
    std::vector<std::string> pieces;
    int64_t damaged;
  };
  const Case kCases[] = {
      {"lines, CR LF, an empty one, the last without LF",
       PieceCut::Lines,
       "one\r\ntwo\n\nthree",
       {"one", "two", "", "three"},
       0},
      {"a line longer than the longest is passed over",
       PieceCut::Lines,
       "a\n" + kLong + "\nb\n" + kLong,
       {"a", "b"},
       2},
      {"no bytes", PieceCut::Lines, "", {}, 0},
      {"an array on one line",
       PieceCut::ArrayValues,
       "[{\"a\":1},{\"b\":[2,{\"c\":3}]}]",
       {"{\"a\":1}", "{\"b\":[2,{\"c\":3}]}"},
       0},
      {"pretty-printed, after a byte-order mark, trailing text ignored",
       PieceCut::ArrayValues,
       "\xEF\xBB\xBF\n[\n  {\n    \"a\": 1\n  },\n  {\"b\": 2}\n]\nrest {",
       {"{\n    \"a\": 1\n  }", "{\"b\": 2}"},
       0},
      {"brackets and quotes inside strings",
       PieceCut::ArrayValues,
       "[{\"t\":\"}]\\\"[{,\"}, {\"u\":\"\\\\\"}]",
       {"{\"t\":\"}]\\\"[{,\"}", "{\"u\":\"\\\\\"}"},
       0},
      {"values that are no objects",
       PieceCut::ArrayValues,
       "[1, \"s,]\", true,[3],null]",
       {"1", "\"s,]\"", "true", "[3]", "null"},
       0},
      {"an empty array", PieceCut::ArrayValues, " [ ] ", {}, 0},
      {"a value longer than the longest",
       PieceCut::ArrayValues,
       "[{\"a\":1},{\"x\":\"" + kLong + "\"},{\"b\":2}]",
       {"{\"a\":1}", "{\"b\":2}"},
       1},
      {"an array cut short", PieceCut::ArrayValues, "[{\"a\":1},{\"b\":", {"{\"a\":1}"}, 1},
      {"no array", PieceCut::ArrayValues, "{\"a\":1}", {}, 1},
  };
  for (const Case& c : kCases) {
    for (size_t read_bytes : {size_t{1}, size_t{7}, size_t{64}}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(read_bytes));
      Cut cut = CutFile(c.bytes, c.how, read_bytes);
      EXPECT_EQ(cut.pieces, c.pieces);
      EXPECT_EQ(cut.damaged, c.damaged);
      // Damage in the content is counted and leaves the status at Ok, even for an array cut short
      // or a file with no array.
      EXPECT_EQ(cut.status, StreamStatus::Ok);
    }
  }
}

TEST(InputPiecesTest, ALongPieceIsTakenUpToTheLongest) {
  // kLong starts at byte 2 and so spans three reads of 100000 bytes; kTooLong is a single byte
  // over the limit.
  const std::string kLong(200000, 'x'), kTooLong(kLongestPiece + 1, 'y');
  Cut cut =
      CutFile("a\n" + kLong + "\n" + kTooLong + "\nb\n", PieceCut::Lines, 100000, kLongestPiece);
  EXPECT_EQ(cut.pieces, (std::vector<std::string>{"a", kLong, "b"}));
  EXPECT_EQ(cut.damaged, 1);
  // In an array, a value of exactly kLongestPiece bytes is already passed over, while the value
  // after it is still given.
  cut = CutFile("[" + std::string(kLongestPiece, '1') + ", {}]", PieceCut::ArrayValues, 100000,
                kLongestPiece);
  EXPECT_EQ(cut.pieces, std::vector<std::string>{"{}"});
  EXPECT_EQ(cut.damaged, 1);
}

TEST(InputPiecesTest, ARefusedCallEndsTheWalk) {
  MemoryFileSystem files;
  files.SetContents("in", "one\ntwo\n");
  InputPieces missing(files, PieceCut::Lines);
  // The failed open shows up later, as a Next that returns false and a status of OpenFailed.
  missing.Open("absent");
  std::string_view piece;
  EXPECT_FALSE(missing.Next(&piece));
  EXPECT_EQ(missing.status(), StreamStatus::OpenFailed);

  // The first read ends right after "one\n", so the first piece is complete before the second read
  // fails with code 5.
  files.CutNthRead(1, 4);
  files.FailNth(FileOp::Read, 2, 5);
  InputPieces pieces(files, PieceCut::Lines);
  pieces.Open("in");
  ASSERT_TRUE(pieces.Next(&piece));
  EXPECT_EQ(piece, "one");
  EXPECT_FALSE(pieces.Next(&piece));
  EXPECT_EQ(pieces.status(), StreamStatus::AccessFailed);
  EXPECT_EQ(pieces.error_code(), 5u);
  EXPECT_EQ(files.OpenHandles(), 0u);
}

}  // namespace
