// The forms of the now-playing line and the longest line of each: the one
// bound that the line's buffer and the start-up check of the files share.
#ifndef PLOG_RECORDER_LINE_FORM_H_
#define PLOG_RECORDER_LINE_FORM_H_

#include <cstddef>
#include <string_view>

#include "common/short_text.h"
#include "recorder/shown_text.h"

enum class LineForm {
  Oem,   // argument 2, the title and argument 3 as bytes, each at most 255
  Utf8,  // the same in UTF-8 (PLOGD_NOW_PLAYING_ENCODING=utf-8), each at most 765
};

// The longest line of `form`, its CR LF included.
constexpr size_t LongestLine(LineForm form) {
  switch (form) {
    case LineForm::Oem: return 3 * ShortText::kMaxLength + 2;
    case LineForm::Utf8: return 3 * ShownText::kMaxLength + 2;
  }
  return 0;
}

// True when `text` is `lower` but for the letter case.
inline bool SameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// The form that PLOGD_NOW_PLAYING_ENCODING names: "oem" or nothing, "utf-8"
// (also "utf8"), in any letter case. False for any other value; `*form` is
// then Oem, the form of a recorder that was never told.
inline bool LineFormFromName(std::string_view name, LineForm* form) {
  *form = LineForm::Oem;
  if (SameLetters(name, "utf-8") || SameLetters(name, "utf8")) {
    *form = LineForm::Utf8;
    return true;
  }
  return name.empty() || SameLetters(name, "oem");
}

#endif  // PLOG_RECORDER_LINE_FORM_H_
