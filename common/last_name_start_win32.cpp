#include <windows.h>

#include "common/last_name_start.h"

size_t LastNameStart(std::string_view name) {
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    // In a double-byte code page the second byte of a character may be '\\'.
    if (IsDBCSLeadByte(static_cast<BYTE>(name[i])) && i + 1 < name.size()) {
      ++i;
    } else if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
      start = i + 1;
    }
  }
  return start;
}
