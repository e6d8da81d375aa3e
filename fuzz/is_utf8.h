// What the fuzz targets check texts with: UTF-8 as RFC 3629 has it, by a
// walk of its own, apart from the walks of the code under test.
#ifndef PLOG_FUZZ_IS_UTF8_H_
#define PLOG_FUZZ_IS_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

// Whether `text` is UTF-8 as RFC 3629 has it, by a walk of its own.
inline bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const uint32_t lead = static_cast<uint8_t>(text[at]);
    const size_t length = lead < 0x80       ? 1
                          : lead >> 5 == 6  ? 2
                          : lead >> 4 == 14 ? 3
                          : lead >> 3 == 30 ? 4
                                            : 0;
    if (length == 0 || at + length > text.size()) return false;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
      const uint32_t next = static_cast<uint8_t>(text[at + i]);
      if (next >> 6 != 2) return false;
      code = code << 6 | (next & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

#endif  // PLOG_FUZZ_IS_UTF8_H_
