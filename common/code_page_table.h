// The characters of a single-byte code page, as the system knows them: the
// one builder of code-page tables, for the recorder's Linux stand-ins of the
// ANSI and OEM pages and for plogx's reading of stored titles.
//
// Windows: MultiByteToWideChar, and GetOEMCP for the system's page. Linux:
// iconv ("CP437", ...), and the OEM page of the pair that Windows uses for the
// language of the locale (common/code_page_pair.h).
#ifndef PLOG_COMMON_CODE_PAGE_TABLE_H_
#define PLOG_COMMON_CODE_PAGE_TABLE_H_

#include <cstdint>

// A byte that the page does not define.
constexpr uint32_t kNoCharacter = 0xFFFD;

// The page titles are stored in when plogx is given no --code-page. On Linux
// a locale's page that iconv cannot convert (720) is 437: the recorder stored
// only ASCII there. On Windows the system's page, which may be one of several
// bytes (932) that ReadCodePageTable refuses.
int SystemOemCodePage();

// Fills `code_points` with the Unicode character of each byte of `code_page`;
// a byte the page does not define gets kNoCharacter. False when the system
// knows no such single-byte page.
bool ReadCodePageTable(int code_page, uint32_t (&code_points)[256]);

#endif  // PLOG_COMMON_CODE_PAGE_TABLE_H_
