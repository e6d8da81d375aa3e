#include "common/decimal_text.h"

ShortText DecimalText(int32_t n) {
  // Work on the magnitude as unsigned so that -2147483648 needs no special case.
  uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  char digits[11];
  int first = sizeof digits;
  do {
    digits[--first] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) digits[--first] = '-';
  return ShortText(std::string_view(digits + first, sizeof digits - first));
}
