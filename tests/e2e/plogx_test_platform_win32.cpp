/*
 * Asks Windows about files by name or handle, and only compares TZ, never sets it.
 */
#include <stdlib.h>
#include <windows.h>

#include "tests/e2e/plogx_test_platform.h"

bool ProgramsRunInTimeZone(const std::string& zone) {
  const char* started_in = getenv("TZ");
  return started_in != nullptr && zone == started_in;
}

std::string NullDeviceName() { return "NUL"; }

bool IsCharacterDevice(const std::string& name) {
  // OPEN_EXISTING makes a missing name fail here instead of creating a file.
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool device = GetFileType(handle) == FILE_TYPE_CHAR;
  CloseHandle(handle);
  return device;
}

bool MakeReadOnly(const std::string& name) {
  return SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
}

void MakeWritable(const std::string& name) {
  // Replaces the whole attribute set, so a hidden mark would go too.
  SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
}
