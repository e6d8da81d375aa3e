// The byte tables of one pair of Windows code pages, built once from the
// system's tables of the two pages (common/code_page_table.h), for the Linux
// stand-ins of CharToOemBuffA and of GetWindowTextA's ANSI text. A character
// that the target page lacks becomes "?". Where the system knows no page of
// the pair, only ASCII passes and every other byte becomes "?".
#ifndef PLOG_RECORDER_CODE_PAGE_TABLES_POSIX_H_
#define PLOG_RECORDER_CODE_PAGE_TABLES_POSIX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/code_page_pair.h"
#include "common/short_text.h"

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
    uint8_t byte;
  };
  // The defined bytes of a page's table by character; their number.
  static size_t SortedMappings(const uint32_t (&characters)[256], Mapping* mappings);
  // The byte of `code_point` among `mappings`, "?" where there is none.
  static uint8_t Find(const Mapping* mappings, size_t count, uint32_t code_point);
  uint8_t AnsiOf(uint32_t code_point) const { return Find(to_ansi_, to_ansi_count_, code_point); }

  uint8_t ansi_to_oem_[256];
  Mapping to_ansi_[256];  // sorted by code point
  size_t to_ansi_count_ = 0;
};

// The tables of the locale in force (CharacterTypeLocaleName), built on first use.
const CodePageTables& LocaleCodePageTables();

#endif  // PLOG_RECORDER_CODE_PAGE_TABLES_POSIX_H_
