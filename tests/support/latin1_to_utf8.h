// What the tests and fuzz targets turn single-byte texts into UTF-8 with:
// ISO 8859-1, one character a byte, by a conversion of their own, apart from
// the code under test.
#ifndef PLOG_TESTS_SUPPORT_LATIN1_TO_UTF8_H_
#define PLOG_TESTS_SUPPORT_LATIN1_TO_UTF8_H_

#include <string>
#include <string_view>

inline std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  for (char byte : latin1) {
    const unsigned char value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      utf8 += byte;
    } else {
      utf8 += static_cast<char>(0xC0 | value >> 6);
      utf8 += static_cast<char>(0x80 | (value & 0x3F));
    }
  }
  return utf8;
}

#endif  // PLOG_TESTS_SUPPORT_LATIN1_TO_UTF8_H_
