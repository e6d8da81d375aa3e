#include "common/crc32.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/crc32_clmul.h"
#include "common/crc32_table.h"

namespace {

struct Way {
  const char* name;
  uint32_t (*crc32)(std::string_view, uint32_t);
};

// Crc32 itself, and each way it may take that this processor can run.
std::vector<Way> Ways() {
  std::vector<Way> ways = {
      {"Crc32", [](std::string_view bytes, uint32_t crc) { return Crc32(bytes, crc); }},
      {"tables", Crc32ByTable}};
  if (Crc32ClmulWorks()) ways.push_back({"carry-less multiplication", Crc32ByClmul});
  return ways;
}

// A thousand bytes: many steps of sixteen and of sixty-four, and a rest.
std::string Pattern() {
  std::string pattern;
  for (int i = 0; i < 1000; ++i) pattern.push_back(static_cast<char>((i * 7 + 3) % 256));
  return pattern;
}

// The values of Python's zlib.crc32 for the same bytes.
TEST(Crc32Test, GivesZlibsCrc) {
  std::string every_byte;
  for (int value = 0; value < 256; ++value) every_byte.push_back(static_cast<char>(value));
  const std::string pattern = Pattern();
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t crc;
  };
  const Case kCases[] = {
      {"nothing", "", 0x00000000u},
      {"the check value", "123456789", 0xCBF43926u},
      {"the check value four times", "123456789123456789123456789123456789", 0x3E29169Cu},
      {"a sentence", "The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {"every byte value", every_byte, 0x29058C73u},
      {"a thousand bytes", pattern, 0x17BC2A46u},
      {"from the second byte, the last five left", pattern.substr(1, 994), 0xA8E58FD1u},
      {"sixty-four bytes", pattern.substr(0, 64), 0xCBD9ECF0u},
  };
  for (const Way& way : Ways()) {
    SCOPED_TRACE(way.name);
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(way.crc32(c.bytes, 0), c.crc);
    }
  }
}

TEST(Crc32Test, ContinuesFromTheCrcOfTheBytesBefore) {
  const std::string pattern = Pattern();
  for (const Way& way : Ways()) {
    SCOPED_TRACE(way.name);
    EXPECT_EQ(way.crc32("456789", way.crc32("123", 0)), 0xCBF43926u);
    for (size_t split : {0, 1, 15, 16, 17, 63, 64, 65, 390, 999, 1000}) {
      SCOPED_TRACE(split);
      const std::string_view whole = pattern;
      EXPECT_EQ(way.crc32(whole.substr(split), way.crc32(whole.substr(0, split), 0)), 0x17BC2A46u);
    }
  }
}

// Every length up to a few hundred bytes from every place in sixteen, and a
// CRC to continue from: the folding's four parts at once, its one part at a
// time, each length of its rest, and the texts too short to fold.
TEST(Crc32Test, FoldingAgreesWithTheTablesAtEveryLengthAndAlignment) {
  if (!Crc32ClmulWorks()) GTEST_SKIP() << "no carry-less multiplication on this processor";
  alignas(16) unsigned char buffer[16 + 400];
  std::mt19937 random(18);
  for (unsigned char& byte : buffer) byte = static_cast<unsigned char>(random());
  for (size_t start = 0; start < 16; ++start) {
    for (size_t length = 0; start + length <= sizeof buffer; ++length) {
      const std::string_view bytes(reinterpret_cast<const char*>(buffer + start), length);
      for (uint32_t before : {0u, 0xCBF43926u}) {
        const uint32_t by_table = Crc32ByTable(bytes, before);
        ASSERT_EQ(Crc32ByClmul(bytes, before), by_table)
            << "from " << start << ", " << length << " bytes, after " << before;
        ASSERT_EQ(Crc32(bytes, before), by_table)
            << "from " << start << ", " << length << " bytes, after " << before;
      }
    }
  }
}

TEST(Crc32Test, FoldingAgreesWithTheTablesOnALongText) {
  if (!Crc32ClmulWorks()) GTEST_SKIP() << "no carry-less multiplication on this processor";
  std::string text(4 << 20, '\0');
  std::mt19937 random(2002);
  for (char& byte : text) byte = static_cast<char>(random());
  EXPECT_EQ(Crc32ByClmul(text, 0), Crc32ByTable(text, 0));
  EXPECT_EQ(Crc32ByClmul(text, 0x12345678u), Crc32ByTable(text, 0x12345678u));
}

}  // namespace
