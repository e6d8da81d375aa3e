#include <windows.h>

#include <cstring>

#include "common/command_line.h"
#include "common/process.h"

namespace {

HANDLE StreamHandle(StandardStream stream) {
  return GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

enum class Same { Yes, No, Unknown };

// Asks in turn what identifies a file, until both handles answer the same
// question: a handle that Wine made of a Unix descriptor answers no
// GetFileInformationByHandle and gives its FileIdInfo no volume.
Same SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION info_a, info_b;
  if (GetFileInformationByHandle(a, &info_a) && GetFileInformationByHandle(b, &info_b)) {
    bool same = info_a.dwVolumeSerialNumber == info_b.dwVolumeSerialNumber &&
                info_a.nFileIndexHigh == info_b.nFileIndexHigh &&
                info_a.nFileIndexLow == info_b.nFileIndexLow;
    return same ? Same::Yes : Same::No;
  }
  FILE_ID_INFO id_a, id_b;
  if (GetFileInformationByHandleEx(a, FileIdInfo, &id_a, sizeof id_a) &&
      GetFileInformationByHandleEx(b, FileIdInfo, &id_b, sizeof id_b)) {
    bool volumes_known = id_a.VolumeSerialNumber != 0 && id_b.VolumeSerialNumber != 0;
    if (volumes_known && id_a.VolumeSerialNumber != id_b.VolumeSerialNumber) return Same::No;
    bool same = std::memcmp(&id_a.FileId, &id_b.FileId, sizeof id_a.FileId) == 0;
    return same ? Same::Yes : Same::No;
  }
  char path_a[MAX_PATH * 2], path_b[MAX_PATH * 2];
  DWORD got_a = GetFinalPathNameByHandleA(a, path_a, sizeof path_a, FILE_NAME_NORMALIZED);
  DWORD got_b = GetFinalPathNameByHandleA(b, path_b, sizeof path_b, FILE_NAME_NORMALIZED);
  if (got_a > 0 && got_a < sizeof path_a && got_b > 0 && got_b < sizeof path_b) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path_a, -1, path_b, -1) == CSTR_EQUAL
               ? Same::Yes
               : Same::No;
  }
  return Same::Unknown;
}

}  // namespace

FileHandle StandardStreamFile(StandardStream stream) {
  return FileHandle{reinterpret_cast<intptr_t>(StreamHandle(stream))};
}

bool StreamMayReach(StandardStream stream, const std::string& name) {
  HANDLE handle = StreamHandle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  // No access asked: the log is only looked at, as it is, links followed.
  HANDLE named =
      CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;  // then no run opens it either
  Same same = SameFile(handle, named);
  CloseHandle(named);
  return same != Same::No;
}

void IgnoreBrokenPipes() {}

bool StandardErrorIsTerminal() { return false; }

std::vector<std::string> ProcessArguments(int, char**) {
  std::vector<std::string> words = SplitCommandLine(GetCommandLineA());
  if (!words.empty()) words.erase(words.begin());  // the program's name
  return words;
}

// The version is read from the .exe's version resource (Properties, Details).
bool AsksForVersion(const std::vector<std::string>&) { return false; }
