// The number rule of plogds's numeric arguments (`topsize`, `days`).
//
// Blanks (0x20 only) may lead; then an optional "+" or "-"; then either "$"
// and hexadecimal digits that must fit in 32 bits (read as signed, so "$FFFFFFFF"
// is -1), or decimal digits whose value must not exceed 2147483647. Nothing may
// follow the digits, not even a blank. A "-" negates in 32-bit two's complement.
#ifndef PLOG_STATS_PARSE_NUMBER_H_
#define PLOG_STATS_PARSE_NUMBER_H_

#include <cstdint>

#include "common/short_text.h"

struct ParsedNumber {
  int32_t value = 0;  // 0 when the text is not valid
  bool valid = false;
};

ParsedNumber ParseNumber(const ShortText& text);
// True when ParseNumber finds the text valid.
bool IsNumber(const ShortText& text);
// 0 for the empty text and for a text that is not valid; otherwise its value.
int32_t NumberOrZero(const ShortText& text);

#endif  // PLOG_STATS_PARSE_NUMBER_H_
