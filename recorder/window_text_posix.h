// The text of one of a window's name properties (_NET_WM_NAME, WM_NAME), made
// from the property's bytes in the two forms the recorder keeps of a window's
// text: the ANSI bytes that GetWindowTextA would hand over and the UTF-8 text
// as shown. UTF8_STRING is UTF-8 and STRING is ISO 8859-1; a property of any
// other type (COMPOUND_TEXT) comes here as UTF-8 from Xlib's own conversion.
#ifndef PLOG_RECORDER_WINDOW_TEXT_POSIX_H_
#define PLOG_RECORDER_WINDOW_TEXT_POSIX_H_

#include <string_view>

#include "common/short_text.h"
#include "recorder/code_page_tables_posix.h"
#include "recorder/shown_text.h"

enum class WindowTextType {
  Utf8,    // UTF8_STRING, or the result of Xlib's conversion
  Latin1,  // STRING
};

// Sets both forms from `bytes` up to their first zero byte, as GetWindowTextA
// reads them. `*ansi`: in the ANSI page of `tables`, cut at 255 bytes, a
// character the page lacks (or UTF-8 that is not valid) as "?". `*shown`: the
// text in UTF-8, cut only where it holds more than ShownText does; UTF-8 that
// is not valid is kept as it is, ISO 8859-1 always gives valid UTF-8.
void DecodeWindowText(WindowTextType type, std::string_view bytes, const CodePageTables& tables,
                      ShortText* ansi, ShownText* shown);

#endif  // PLOG_RECORDER_WINDOW_TEXT_POSIX_H_
