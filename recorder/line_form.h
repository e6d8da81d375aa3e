// The forms of the now-playing line and the longest line of each: the one
// bound that the line's buffer and the start-up check of the files share.
#ifndef PLOG_RECORDER_LINE_FORM_H_
#define PLOG_RECORDER_LINE_FORM_H_

#include <cstddef>

#include "common/short_text.h"

enum class LineForm {
  Oem,  // argument 2, the title and argument 3 as bytes, each at most 255
};

// The longest line of `form`, its CR LF included.
constexpr size_t LongestLine(LineForm form) {
  switch (form) {
    case LineForm::Oem: return 3 * ShortText::kMaxLength + 2;
  }
  return 0;
}

#endif  // PLOG_RECORDER_LINE_FORM_H_
