#include "common/play_log_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/append_play_record.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

namespace {

const char kLog[] = "play.log";

// A record as "stamp:title", the stamp in decimal.
std::string Record(PackedDateTime stamp, const std::string& title) {
  return std::to_string(stamp) + ":" + title;
}

// The next record TakeRecord hands out, in the form of Record; none when it
// gives none.
std::optional<std::string> Take(PlayLogReader& reader) {
  const uint8_t* record = reader.TakeRecord();
  if (record == nullptr) return std::nullopt;
  PlayRecord decoded = DecodeRecord(0, record);
  return Record(decoded.stamp, std::string(decoded.title));
}

class PlayLogReaderTest : public testing::Test {
 protected:
  PlayLogReader& OpenLog(const std::string& bytes) {
    files_.SetContents(kLog, bytes);
    reader_.Open(kLog);
    EXPECT_EQ(reader_.status(), StreamStatus::Ok);
    return reader_;
  }

  MemoryFileSystem files_;
  PlayLogReader reader_{files_};
};

TEST_F(PlayLogReaderTest, AnEmptyLogStartsAtItsEnd) {
  PlayLogReader& reader = OpenLog("");
  EXPECT_EQ(reader.Position(), 0);
  EXPECT_EQ(reader.Size(), 0);
}

TEST_F(PlayLogReaderTest, ReadsTheStampLeastSignificantByteFirst) {
  PlayLogReader& reader = OpenLog(
      "\xCA\x73\x8A\x28\x03"
      "abc");
  EXPECT_EQ(reader.Size(), 8);
  const uint8_t* record = reader.TakeRecord();
  ASSERT_NE(record, nullptr);
  PlayRecord decoded = DecodeRecord(0, record);
  EXPECT_EQ(decoded.stamp & 0xFFFF, 0x73CAu) << "TimeWord";
  EXPECT_EQ(decoded.stamp >> 16, 0x288Au) << "DateWord";
  EXPECT_EQ(decoded.title, "abc");
  EXPECT_EQ(reader.Position(), 8);
  EXPECT_EQ(reader.Size(), 8);
}

TEST_F(PlayLogReaderTest, ReadsBackWhatTheWriterAppended) {
  // Enough records that some straddle the 2048th byte and later refills.
  std::vector<std::string> titles;
  for (int i = 0; i < 40; ++i) titles.push_back(std::string(1 + (i * 37) % 255, 'a' + i % 26));
  titles.push_back(std::string(255, '\xFE'));
  for (size_t i = 0; i < titles.size(); ++i) {
    AppendPlayRecord(files_, kLog, 0x28210000 + static_cast<uint32_t>(i), titles[i]);
  }
  reader_.Open(kLog);
  for (size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Take(reader_), Record(0x28210000 + static_cast<uint32_t>(i), titles[i]));
  }
  EXPECT_EQ(reader_.status(), StreamStatus::Ok);
  EXPECT_EQ(reader_.Position(), reader_.Size());
  EXPECT_GT(reader_.Size(), 2 * 2048);
}

TEST_F(PlayLogReaderTest, ATitleOfLengthZeroIsARecordOfFiveBytes) {
  PlayLogReader& reader = OpenLog(RecordBytes(1, "") + RecordBytes(2, "next"));
  EXPECT_EQ(Take(reader), Record(1, ""));
  EXPECT_EQ(reader.status(), StreamStatus::Ok);
  EXPECT_EQ(reader.Position(), 5);
  EXPECT_EQ(Take(reader), Record(2, "next"));
}

// Every length of the cut record: inside the stamp, right after it, at the
// length byte and inside the title.
TEST_F(PlayLogReaderTest, ARecordCutShortEndsTheLog) {
  const std::string whole = RecordBytes(0x11223344, "abc");
  for (size_t kept = 1; kept < whole.size(); ++kept) {
    SCOPED_TRACE(testing::Message() << kept << " bytes of the cut record");
    PlayLogReader reader(files_);
    files_.SetContents(kLog, RecordBytes(7, "first") + whole.substr(0, kept));
    reader.Open(kLog);
    EXPECT_EQ(Take(reader), Record(7, "first"));
    EXPECT_NE(reader.Position(), reader.Size());
    EXPECT_EQ(Take(reader), std::nullopt);
    EXPECT_EQ(reader.status(), StreamStatus::ReadShort);
    EXPECT_EQ(reader.Position(), -1);
    EXPECT_EQ(reader.Size(), -1);
    EXPECT_EQ(Take(reader), std::nullopt) << "every later take gives none";
  }
}

// Records of 35 bytes, more than a buffer holds: record kWholeInBuffer
// straddles the end of the first read.
std::string LongLog() {
  std::string log;
  for (int i = 0; i < 2000; ++i) log += RecordBytes(i, std::string(30, 'a' + i % 26));
  return log;
}
constexpr int kWholeInBuffer = PlayLogReader::kBufferSize / 35;

TEST_F(PlayLogReaderTest, ARefusedReadInTheMiddleStopsTheLog) {
  PlayLogReader& reader = OpenLog(LongLog());
  files_.FailNth(FileOp::Read, 2);  // the refill for the record that straddles
  int read_back = 0;
  while (reader.Position() != reader.Size()) {
    if (!Take(reader)) break;
    ++read_back;
  }
  EXPECT_EQ(read_back, kWholeInBuffer);
  EXPECT_EQ(reader.status(), StreamStatus::AccessFailed);
  EXPECT_EQ(reader.Position(), -1);
  reader.Close();
  EXPECT_EQ(reader.status(), StreamStatus::AccessFailed) << "Close keeps the failure's kind";
  EXPECT_EQ(files_.OpenHandles(), 0u);
}

TEST_F(PlayLogReaderTest, ARefusedSeekStopsTheLog) {
  // The first size query and the seek back to the start, then the same when
  // the buffer holds no whole record any more.
  for (int n : {1, 2, 3, 4}) {
    SCOPED_TRACE(n);
    PlayLogReader reader(files_);
    files_.SetContents(kLog, LongLog());
    files_.FailNth(FileOp::Seek, files_.CallCount(FileOp::Seek) + n);
    reader.Open(kLog);
    int read_back = 0;
    while (reader.Position() != reader.Size()) {
      std::optional<std::string> record = Take(reader);
      if (!record) break;
      EXPECT_EQ(record, Record(read_back, std::string(30, 'a' + read_back % 26)));
      ++read_back;
    }
    EXPECT_EQ(reader.status(), StreamStatus::AccessFailed);
    EXPECT_EQ(read_back, n <= 2 ? 0 : kWholeInBuffer);
  }
}

TEST_F(PlayLogReaderTest, SizeSeesRecordsAppendedWhileReading) {
  PlayLogReader& reader = OpenLog(RecordBytes(1, "one"));
  EXPECT_EQ(reader.Size(), 8);
  EXPECT_EQ(Take(reader), Record(1, "one"));
  EXPECT_EQ(reader.Position(), reader.Size());
  AppendPlayRecord(files_, kLog, 2, "two");
  EXPECT_EQ(reader.Size(), 16);
  EXPECT_EQ(Take(reader), Record(2, "two"));
}

// The size before each record comes from the size last asked while the next
// whole record lies in the buffer: no system call per record.
TEST_F(PlayLogReaderTest, SizeKeepsTheBytesAlreadyRead) {
  PlayLogReader& reader = OpenLog(LongLog());
  int read_back = 0;
  while (reader.Position() != reader.Size()) {
    ASSERT_EQ(Take(reader), Record(read_back, std::string(30, 'a' + read_back % 26)));
    ++read_back;
  }
  EXPECT_EQ(read_back, 2000);
  EXPECT_EQ(files_.CallCount(FileOp::Read), 2) << "a read serves a buffer of records";
  EXPECT_LT(files_.CallCount(FileOp::Seek), 10) << "size queries and seeks per buffer only";
}

TEST_F(PlayLogReaderTest, ALogShortenedUnderTheReaderEndsAtItsNewEnd) {
  PlayLogReader& reader = OpenLog(RecordBytes(1, "one") + RecordBytes(2, "two"));
  EXPECT_EQ(Take(reader), Record(1, "one"));
  files_.SetContents(kLog, RecordBytes(1, "one").substr(0, 6));
  EXPECT_EQ(reader.Size(), 6);
  EXPECT_EQ(Take(reader), std::nullopt);
  EXPECT_EQ(reader.status(), StreamStatus::ReadShort);
}

TEST_F(PlayLogReaderTest, AMissingLogFailsToOpen) {
  reader_.Open("absent.log");
  EXPECT_EQ(reader_.status(), StreamStatus::OpenFailed);
  EXPECT_EQ(reader_.Position(), -1);
  EXPECT_EQ(reader_.Size(), -1);
  EXPECT_EQ(Take(reader_), std::nullopt);
}

}  // namespace
