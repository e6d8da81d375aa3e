/*
 * Hands the rest of the bytes to WriteFile until none remain; empty input succeeds without a call,
 * and failure may follow partial output.
 */
#include <windows.h>

#include "tests/support/raw_output.h"

bool WriteRaw(RawStream stream, std::string_view bytes) {
  HANDLE handle = GetStdHandle(stream == RawStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  while (!bytes.empty()) {
    DWORD n = 0;
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) || n == 0) {
      return false;
    }
    bytes.remove_prefix(n);
  }
  return true;
}
