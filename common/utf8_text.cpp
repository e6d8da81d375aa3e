/*
 * Checks and decodes UTF-8 one character at a time: Utf8CharLength judges the bytes, and the other
 * two functions advance by its answer, or by one byte where it is 0, so a walk over damaged text
 * still ends.
 */
#include "common/utf8_text.h"

#include <cstdint>

size_t Utf8CharLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After E0 a second byte below A0 would make an overlong form; after ED one above 9F would
    // make a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so byte(1) is read only where it exists.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

uint32_t NextUtf8Char(std::string_view text, size_t* at) {
  const size_t length = Utf8CharLength(text.substr(*at));
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[*at + i]); };
  uint32_t code_point = 0xFFFD;
  if (length == 1) {
    code_point = byte(0);
  } else if (length > 1) {
    // The mask keeps the lead byte's own bits: for E2 82 AC it is 0F, which leaves 2, and the loop
    // gives 82, then 20AC.
    code_point = byte(0) & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) code_point = code_point << 6 | (byte(i) & 0x3F);
  }
  *at += length == 0 ? 1 : length;
  return code_point;
}

void AppendValidUtf8(std::string_view text, std::string* out) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8CharLength(text.substr(at));
    if (length == 0) {
      out->append("\xEF\xBF\xBD");
      ++at;
    } else {
      out->append(text.substr(at, length));
      at += length;
    }
  }
}
