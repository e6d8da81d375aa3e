// The conversion of a title from the ANSI to the OEM code page, in place.
//
// Windows: CharToOemBuffA with the system's pair. Linux: iconv with the pair
// that Windows uses for the language of the locale (code_page_pair.h); a
// character that the OEM page lacks becomes "?". The length never changes.
#ifndef PLOG_RECORDER_CODE_PAGE_H_
#define PLOG_RECORDER_CODE_PAGE_H_

#include "common/short_text.h"
#include "recorder/shown_text.h"

class CodePage {
 public:
  virtual ~CodePage() = default;
  virtual void AnsiToOem(ShortText* text) = 0;
  // A command-line argument for the UTF-8 now-playing line: converted from
  // the ANSI code page on Windows; on Linux it is UTF-8 already.
  virtual ShownText ArgumentToUtf8(const ShortText& argument) = 0;
};

// Defined in code_page_posix.cpp or code_page_win32.cpp.
CodePage& PlatformCodePage();

#endif  // PLOG_RECORDER_CODE_PAGE_H_
