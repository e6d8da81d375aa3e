#include <windows.h>

#include <cstring>

#include "recorder/code_page.h"
#include "recorder/now_playing_file.h"

namespace {

// A reader that opened the file without sharing its deletion blocks the
// rename for as long as it holds it; one that polls lets go within moments.
constexpr int kRenameAttempts = 10;
constexpr DWORD kRenamePauseMs = 2;

// True for an existing ordinary file on a disk of one name, or for a name that
// designates nothing yet; false for a device, a folder, a link, a file of
// several names (hard links), which would keep the old line under the others,
// or an unknown name.
bool IsReplaceable(const char* name) {
  DWORD attributes = GetFileAttributesA(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) {
    return false;
  }
  HANDLE file = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool one_name = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                  info.nNumberOfLinks == 1;
  CloseHandle(file);
  return one_name;
}

bool WriteNewFile(const char* name, const char* data, DWORD size) {
  HANDLE file = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = size == 0 || (WriteFile(file, data, size, &written, nullptr) && written == size);
  return CloseHandle(file) && ok;
}

}  // namespace

bool ReplaceByRename(const ShortText& name, std::string_view line) {
  if (!IsReplaceable(name.c_str())) return false;
  // The new file goes into the folder of the name ("dir\\", "C:"), "." for a
  // bare name. The split knows double-byte characters, whose second byte may
  // be '\\'.
  char folder[ShortText::kMaxLength + 1] = ".";
  size_t length = PlatformCodePage().LastNameStart(name.view());
  if (length > 0) {
    std::memcpy(folder, name.c_str(), length);
    folder[length] = 0;
  }
  char temporary[MAX_PATH];
  if (GetTempFileNameA(folder, "npl", 0, temporary) == 0) return false;
  if (WriteNewFile(temporary, line.data(), static_cast<DWORD>(line.size()))) {
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
      if (MoveFileExA(temporary, name.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
      DWORD error = GetLastError();
      if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
      Sleep(kRenamePauseMs);
    }
  }
  DeleteFileA(temporary);
  return false;
}
