// The conversion of a title from the ANSI to the OEM code page, in place;
// and how the bytes of a file name read, which on Windows also follows the
// ANSI code page.
//
// Windows: CharToOemBuffA with the system's pair. Linux: iconv with the pair
// that Windows uses for the language of the locale (common/code_page_pair.h); a
// character that the OEM page lacks becomes "?". The length never changes.
#ifndef PLOG_RECORDER_CODE_PAGE_H_
#define PLOG_RECORDER_CODE_PAGE_H_

#include <cstddef>
#include <string_view>

#include "common/short_text.h"
#include "recorder/shown_text.h"

class CodePage {
 public:
  virtual ~CodePage() = default;
  virtual void AnsiToOem(ShortText* text) = 0;
  // A command-line argument for the UTF-8 now-playing line: converted from
  // the ANSI code page on Windows; on Linux it is UTF-8 already.
  virtual ShownText ArgumentToUtf8(const ShortText& argument) = 0;

  // Where the last part of the file name `name` starts: after its last '/'
  // on Linux; on Windows after its last '\\', '/' or drive's ':', where the
  // second byte of a double-byte character is never one of them. 0 for a name
  // in the current folder.
  virtual size_t LastNameStart(std::string_view name) = 0;
  // Whether two last parts of file names, in one folder, name the same entry:
  // byte for byte on Linux; on Windows regardless of case, as its file
  // systems compare names (CompareStringOrdinal with case ignored).
  virtual bool SameEntryName(std::string_view a, std::string_view b) = 0;
};

// Defined in code_page_posix.cpp or code_page_win32.cpp.
CodePage& PlatformCodePage();

#endif  // PLOG_RECORDER_CODE_PAGE_H_
