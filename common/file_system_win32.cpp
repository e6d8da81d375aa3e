#include <windows.h>

#include "common/file_system.h"
#include "common/scoped_handle_win32.h"

namespace {

IoResult WindowsError() {
  IoResult result;
  result.ok = false;
  result.error_code = GetLastError();
  return result;
}

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file.value); }

uint64_t Join(DWORD high, DWORD low) { return static_cast<uint64_t>(high) << 32 | low; }

class Win32FileSystem : public FileSystem {
 public:
  IoResult Open(const ShortText& name, OpenMode mode, FileHandle* file) override {
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD creation = OPEN_ALWAYS;
    SECURITY_ATTRIBUTES inheritable = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    SECURITY_ATTRIBUTES* security = nullptr;
    bool log_mode = true;
    switch (mode) {
      case OpenMode::ReadExisting:
        access = GENERIC_READ;
        creation = OPEN_EXISTING;
        break;
      case OpenMode::WriteExisting:
        access = GENERIC_WRITE;
        creation = OPEN_EXISTING;
        break;
      case OpenMode::ReadWriteAlways: break;
      case OpenMode::CreateText:
        creation = CREATE_ALWAYS;
        security = &inheritable;
        log_mode = false;
        break;
      case OpenMode::OpenText:
        security = &inheritable;
        log_mode = false;
        break;
    }
    ScopedHandle handle(CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    security, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.is_valid()) return WindowsError();
    // A device such as NUL or CON, or a pipe, opens like a file: the log must
    // be one on a disk.
    if (log_mode && GetFileType(handle.get()) != FILE_TYPE_DISK) {
      IoResult refused;
      refused.ok = false;
      refused.error_code = ERROR_BAD_FILE_TYPE;
      return refused;
    }
    file->value = reinterpret_cast<intptr_t>(handle.Release());
    return IoResult{};
  }

  IoResult Read(FileHandle file, void* buffer, size_t size) override {
    DWORD got = 0;
    if (!ReadFile(ToHandle(file), buffer, static_cast<DWORD>(size), &got, nullptr)) {
      return WindowsError();
    }
    IoResult result;
    result.bytes = got;
    return result;
  }

  IoResult Write(FileHandle file, const void* data, size_t size) override {
    DWORD put = 0;
    if (!WriteFile(ToHandle(file), data, static_cast<DWORD>(size), &put, nullptr)) {
      IoResult failure = WindowsError();
      failure.bytes = put;
      return failure;
    }
    IoResult result;
    result.bytes = put;
    return result;
  }

  IoResult Seek(FileHandle file, int64_t offset, SeekFrom from, int64_t* position) override {
    DWORD method = from == SeekFrom::Begin     ? FILE_BEGIN
                   : from == SeekFrom::Current ? FILE_CURRENT
                                               : FILE_END;
    LONG high = static_cast<LONG>(offset >> 32);
    SetLastError(NO_ERROR);
    DWORD low =
        SetFilePointer(ToHandle(file), static_cast<LONG>(offset & 0xFFFFFFFF), &high, method);
    // INVALID_SET_FILE_POINTER is also a valid low half; only the last error
    // tells.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return WindowsError();
    *position = static_cast<int64_t>(static_cast<uint64_t>(static_cast<DWORD>(high)) << 32 | low);
    return IoResult{};
  }

  IoResult CutBack(FileHandle file, int64_t size) override {
    int64_t position = 0;
    IoResult moved = Seek(file, size, SeekFrom::Begin, &position);
    if (!moved.ok) return moved;
    if (!SetEndOfFile(ToHandle(file))) return WindowsError();
    return IoResult{};
  }

  IoResult Close(FileHandle file) override {
    if (!CloseHandle(ToHandle(file))) return WindowsError();
    return IoResult{};
  }

  std::string LinkTarget(const ShortText& name) override { return std::string(name.view()); }

  IoResult Inspect(const ShortText& name, FileFacts* facts) override {
    // No access asked: the handle only tells what the file is. Backup
    // semantics let a folder open too.
    ScopedHandle handle(
        CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.is_valid()) {
      DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return WindowsError();
      *facts = FileFacts{};
      return IoResult{};
    }
    return InspectOpen(FileHandle{reinterpret_cast<intptr_t>(handle.get())}, facts);
  }

  IoResult InspectOpen(FileHandle file, FileFacts* facts) override {
    *facts = FileFacts{};
    DWORD type = GetFileType(ToHandle(file));
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
      facts->kind = FileKind::DeviceOrPipe;
      return IoResult{};
    }
    if (type != FILE_TYPE_DISK) {
      facts->kind = FileKind::Other;
      return IoResult{};
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(ToHandle(file), &info)) return WindowsError();
    bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts->kind = folder ? FileKind::Folder : FileKind::Regular;
    if (!folder) {
      facts->size = static_cast<int64_t>(Join(info.nFileSizeHigh, info.nFileSizeLow));
      facts->modified = static_cast<int64_t>(
          Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    }
    facts->identity.volume = info.dwVolumeSerialNumber;
    facts->identity.index = Join(info.nFileIndexHigh, info.nFileIndexLow);
    return IoResult{};
  }
};

}  // namespace

FileSystem& PlatformFileSystem() {
  static Win32FileSystem files;
  return files;
}
