// The byte tables of one pair of Windows code pages, built once with iconv,
// for the Linux stand-ins of CharToOemBuffA and of GetWindowTextA's ANSI text.
// A character that the target page lacks becomes "?". Where iconv knows no
// page of the pair, only ASCII passes and every other byte becomes "?".
#ifndef PLOG_RECORDER_CODE_PAGE_TABLES_POSIX_H_
#define PLOG_RECORDER_CODE_PAGE_TABLES_POSIX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/short_text.h"
#include "common/code_page_pair.h"

class CodePageTables {
 public:
  explicit CodePageTables(CodePagePair pair);

  uint8_t AnsiToOem(uint8_t ansi) const { return ansi_to_oem_[ansi]; }
  // UTF-8 text in the ANSI page, cut at 255 bytes; a byte that is not valid
  // UTF-8 becomes "?" as well. Allocates nothing.
  ShortText Utf8ToAnsi(std::string_view utf8) const;
  // ISO 8859-1 text (an X11 STRING) in the ANSI page, cut at 255 bytes.
  ShortText Latin1ToAnsi(std::string_view latin1) const;

 private:
  struct Mapping {
    uint32_t code_point;
    uint8_t ansi;
  };
  uint8_t AnsiOf(uint32_t code_point) const;

  uint8_t ansi_to_oem_[256];
  Mapping to_ansi_[256];  // sorted by code point
  size_t to_ansi_count_ = 0;
};

// The tables of the locale in force (CharacterTypeLocaleName), built on first use.
const CodePageTables& LocaleCodePageTables();

#endif  // PLOG_RECORDER_CODE_PAGE_TABLES_POSIX_H_
