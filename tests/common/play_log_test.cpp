/*
 * Holds the encoder and the decoder each to the same hand-written bytes, so a mistake made alike
 * in both can't cancel out, and checks which titles count as naming a play.
 */
#include "common/play_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bytes of a record, written out: the stamp least significant byte first,
// the length byte, the title.
TEST(PlayLogTest, EncodesAndDecodesTheRecordsBytes) {
  struct Case {
    const char* name;
    PackedDateTime stamp;
    std::string title;
    std::string bytes;
  };
  // Lengths are given where a literal holds a zero byte, which would otherwise end the string
  // early. "abc" stands apart because its letters are hex digits and would join the \x03 escape.
  const Case kCases[] = {
      {"a play on 10 April 2000 at 14:30:20", 0x288A73CA, "abc",
       std::string("\xCA\x73\x8A\x28\x03", 5) + "abc"},
      {"no title", 0x01020304, "", std::string("\x04\x03\x02\x01\x00", 5)},
      {"zero bytes", 0xFFFFFFFF, std::string(2, '\0'), std::string("\xFF\xFF\xFF\xFF\x02\0\0", 7)},
      {"the longest title", 0, std::string(255, '\xE0'),
       std::string(4, '\0') + "\xFF" + std::string(255, '\xE0')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    uint8_t bytes[kLongestRecordBytes];
    size_t length = EncodeRecord(c.stamp, c.title, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), c.bytes);
    // A start other than zero shows that end() counts from the offset: 40 plus 8 bytes gives 48
    // for "abc".
    PlayRecord record = DecodeRecord(40, reinterpret_cast<const uint8_t*>(c.bytes.data()));
    EXPECT_EQ(record.offset, 40);
    EXPECT_EQ(record.stamp, c.stamp);
    EXPECT_EQ(record.title, c.title);
    EXPECT_EQ(record.end(), 40 + static_cast<int32_t>(c.bytes.size()));
  }
}

TEST(PlayLogTest, ATitleOfZeroBytesOnlyNamesNoPlay) {
  EXPECT_FALSE(NamesAPlay(""));
  EXPECT_FALSE(NamesAPlay(std::string(1, '\0')));
  EXPECT_FALSE(NamesAPlay(std::string(255, '\0')));
  EXPECT_TRUE(NamesAPlay(std::string("\0a", 2)));
  EXPECT_TRUE(NamesAPlay(" "));
}

}  // namespace
