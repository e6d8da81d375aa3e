/*
 * Writes to the standard handles in a loop, at most 1 GiB a call, since WriteFile takes a 32-bit
 * size.
 */
#include <windows.h>

#include "common/standard_streams.h"

IoResult WriteAll(StandardStream stream, std::string_view bytes) {
  HANDLE handle =
      GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  IoResult result;
  while (!bytes.empty()) {
    DWORD put = 0;
    DWORD size = bytes.size() < (1u << 30) ? static_cast<DWORD>(bytes.size()) : (1u << 30);
    BOOL written = WriteFile(handle, bytes.data(), size, &put, nullptr);
    if (!written || put == 0) {
      result.ok = false;
      // A success that took nothing leaves no error code to ask for, so the full-disk one is
      // given.
      result.error_code = written ? ERROR_DISK_FULL : GetLastError();
      return result;
    }
    bytes.remove_prefix(put);
    result.bytes += put;
  }
  return result;
}

void IgnoreBrokenPipes() {}
