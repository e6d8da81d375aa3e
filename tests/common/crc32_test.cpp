#include "common/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The values of Python's zlib.crc32 for the same bytes.
TEST(Crc32Test, GivesZlibsCrc) {
  std::string every_byte;
  for (int value = 0; value < 256; ++value) every_byte.push_back(static_cast<char>(value));
  // Long enough for many steps of sixteen bytes, and a rest of each length.
  std::string pattern;
  for (int i = 0; i < 1000; ++i) pattern.push_back(static_cast<char>((i * 7 + 3) % 256));
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t crc;
  };
  const Case kCases[] = {
      {"nothing", "", 0x00000000u},
      {"the check value", "123456789", 0xCBF43926u},
      {"a sentence", "The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {"every byte value", every_byte, 0x29058C73u},
      {"a thousand bytes", pattern, 0x17BC2A46u},
      {"from the second byte, the last five left", pattern.substr(1, 994), 0xA8E58FD1u},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Crc32(c.bytes), c.crc);
  }
}

TEST(Crc32Test, ContinuesFromTheCrcOfTheBytesBefore) {
  EXPECT_EQ(Crc32("456789", Crc32("123")), 0xCBF43926u);
}

}  // namespace
