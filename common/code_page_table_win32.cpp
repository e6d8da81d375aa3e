/*
 * Asks Windows for the OEM page and for the characters of single-byte pages.
 */
#include <windows.h>

#include "common/code_page_table.h"

int SystemOemCodePage() { return static_cast<int>(GetOEMCP()); }

bool ReadCodePageTable(int code_page, uint32_t (&code_points)[256]) {
  CPINFO info;
  UINT page = static_cast<UINT>(code_page);
  // Refusal comes before the first write, leaving code_points untouched.
  if (!IsValidCodePage(page) || !GetCPInfo(page, &info) || info.MaxCharSize != 1) return false;
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    WCHAR out[2];
    // The flag makes an undefined byte fail with 0.
    int got = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
    code_points[byte] = got == 1 ? out[0] : kNoCharacter;
  }
  return true;
}
