// The characters of a single-byte OEM code page, as the system knows them.
//
// Windows: MultiByteToWideChar, and GetOEMCP for the system's page. Linux:
// iconv ("CP437", ...), and the OEM page of the pair the recorder chooses for
// the locale (common/code_page_pair.h).
#ifndef PLOG_EXPORT_OEM_CODE_PAGE_H_
#define PLOG_EXPORT_OEM_CODE_PAGE_H_

#include <cstdint>

// The page titles are stored in when no --code-page is given. On Linux a
// locale's page that iconv cannot convert (720) is 437: the recorder stored
// only ASCII there. On Windows the system's page, which may be one of several
// bytes (932) that ReadCodePageTable refuses.
int SystemOemCodePage();

// Fills `code_points` with the Unicode character of each byte of `code_page`;
// a byte the page does not define gets U+FFFD. False when the system knows no
// such single-byte page.
bool ReadCodePageTable(int code_page, uint32_t (&code_points)[256]);

#endif  // PLOG_EXPORT_OEM_CODE_PAGE_H_
