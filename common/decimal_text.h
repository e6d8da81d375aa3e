// DecimalText: the decimal digits of a signed 32-bit integer, a "-" in front
// when negative, no plus sign, no fill; the most negative value in full.
#ifndef PLOG_COMMON_DECIMAL_TEXT_H_
#define PLOG_COMMON_DECIMAL_TEXT_H_

#include <cstdint>

#include "common/short_text.h"

ShortText DecimalText(int32_t n);

#endif  // PLOG_COMMON_DECIMAL_TEXT_H_
