/*
 * Reads a number from left to right in one pass, keeping the magnitude unsigned and applying the
 * sign last. IsNumber and NumberOrZero each run that whole parse and keep one half of its result.
 */
#include "stats/parse_number.h"

#include <cstddef>

namespace {

int DigitValue(char byte, bool hexadecimal) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (!hexadecimal) return -1;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

}  // namespace

ParsedNumber ParseNumber(const ShortText& text) {
  const ParsedNumber invalid;
  size_t i = 0;
  const size_t end = text.size();
  const char* bytes = text.data();
  while (i < end && bytes[i] == ' ') ++i;
  if (i == end) return invalid;
  bool negative = false;
  if (bytes[i] == '+' || bytes[i] == '-') {
    negative = bytes[i] == '-';
    if (++i == end) return invalid;
  }
  bool hexadecimal = bytes[i] == '$';
  if (hexadecimal && ++i == end) return invalid;
  uint32_t value = 0;
  size_t digits = 0;
  for (; i < end; ++i, ++digits) {
    int digit = DigitValue(bytes[i], hexadecimal);
    if (digit < 0) break;
    if (hexadecimal) {
      // One more digit would push a set top bit out of the 32 bits.
      if ((value & 0xF0000000u) != 0) return invalid;
      value = value * 16 + static_cast<uint32_t>(digit);
    } else {
      // Worked out in 64 bits so the limit is tested before anything can wrap: 214748364 followed
      // by 8 gives 2147483648 and is refused, even after a minus sign.
      uint64_t wider = static_cast<uint64_t>(value) * 10 + static_cast<uint64_t>(digit);
      if (wider > 2147483647u) return invalid;
      value = static_cast<uint32_t>(wider);
    }
  }
  if (digits == 0 || i != end) return invalid;
  // Unsigned negation has no overflow case: "-$FFFFFFFF" gives 1, and "-$80000000" stays
  // -2147483648.
  if (negative) value = 0u - value;
  ParsedNumber parsed;
  parsed.value = static_cast<int32_t>(value);
  parsed.valid = true;
  return parsed;
}

bool IsNumber(const ShortText& text) { return ParseNumber(text).valid; }

int32_t NumberOrZero(const ShortText& text) {
  if (text.empty()) return 0;
  return ParseNumber(text).value;
}
