#include <windows.h>

#include <string>

#include "common/file_system.h"
#include "common/last_name_start.h"
#include "common/scoped_handle_win32.h"

namespace {

IoResult WindowsError() {
  IoResult result;
  result.ok = false;
  result.error_code = GetLastError();
  return result;
}

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file.value); }

IoResult WindowsError(DWORD error) {
  SetLastError(error);
  return WindowsError();
}

// A reader that opened a file without sharing its deletion blocks a rename
// over it for as long as it holds it; one that polls lets go within moments.
constexpr int kRenameAttempts = 10;
constexpr DWORD kRenamePauseMs = 2;

uint64_t Join(DWORD high, DWORD low) { return static_cast<uint64_t>(high) << 32 | low; }

// Marks the file of `handle` (opened with DELETE) to be deleted when its last
// handle closes, or takes the mark off. A flag of the open
// (FILE_FLAG_DELETE_ON_CLOSE) could not be taken off.
bool DeleteOnClose(HANDLE handle, bool deleted) {
  FILE_DISPOSITION_INFO disposition = {static_cast<BOOLEAN>(deleted)};
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof(disposition)) != 0;
}

class Win32FileSystem : public FileSystem {
 public:
  IoResult Open(const ShortText& name, OpenMode mode, FileHandle* file) override {
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD creation = OPEN_ALWAYS;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    SECURITY_ATTRIBUTES inheritable = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    SECURITY_ATTRIBUTES* security = nullptr;
    bool log_mode = true;
    switch (mode) {
      case OpenMode::ReadExisting:
        access = GENERIC_READ;
        creation = OPEN_EXISTING;
        break;
      // Without FILE_WRITE_DATA every write goes to the end and the file may
      // not be cut back; the attributes tell the size and the last change.
      case OpenMode::WriteExisting:
        access = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES;
        creation = OPEN_EXISTING;
        break;
      case OpenMode::ReadWriteAlways: access = GENERIC_READ | FILE_APPEND_DATA; break;
      case OpenMode::MendExisting:
        access = GENERIC_WRITE;
        creation = OPEN_EXISTING;
        break;
      case OpenMode::RewriteTextHere: flags |= FILE_FLAG_OPEN_REPARSE_POINT; [[fallthrough]];
      case OpenMode::RewriteText:
      case OpenMode::OpenText:
        security = &inheritable;
        log_mode = false;
        break;
      case OpenMode::WriteStraight:
        access = GENERIC_WRITE;
        creation = OPEN_EXISTING;
        log_mode = false;
        break;
    }
    ScopedHandle handle(CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    security, creation, flags, nullptr));
    if (!handle.is_valid()) return WindowsError();
    // The link itself was opened: it is not written through.
    BY_HANDLE_FILE_INFORMATION info;
    if (mode == OpenMode::RewriteTextHere && GetFileInformationByHandle(handle.get(), &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return WindowsError(ERROR_CANT_ACCESS_FILE);
    }
    // A device such as NUL or CON, or a pipe, opens like a file: the log must
    // be one on a disk.
    if (log_mode && GetFileType(handle.get()) != FILE_TYPE_DISK) {
      return WindowsError(ERROR_BAD_FILE_TYPE);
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
    // A console takes no more than this at once, and a caller's loop goes on.
    DWORD asked = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    if (!WriteFile(ToHandle(file), data, asked, &put, nullptr)) {
      IoResult failure = WindowsError();
      failure.bytes = put;
      return failure;
    }
    // Some bytes asked and none taken: no room on the disk.
    if (put == 0 && size > 0) return WindowsError(ERROR_DISK_FULL);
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
    ScopedHandle handle(CreateFileA(name.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.is_valid()) {
      DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return WindowsError();
      *facts = FileFacts{};
      return IoResult{};
    }
    IoResult result = InspectOpen(FileHandle{reinterpret_cast<intptr_t>(handle.get())}, facts);
    DWORD attributes = GetFileAttributesA(name.c_str());
    facts->link =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return result;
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
    facts->names = info.nNumberOfLinks;
    return IoResult{};
  }

  IoResult CreateBeside(const std::string& name, std::string* temporary,
                        FileHandle* file) override {
    // MoveFileExA would refuse a read-only file only after the whole write.
    DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return WindowsError(ERROR_ACCESS_DENIED);
    }
    std::string folder = name.substr(0, LastNameStart(name));
    if (folder.empty()) folder = ".";
    char path[MAX_PATH];
    // GetTempFileNameA creates the file, so that no other run takes its name.
    if (GetTempFileNameA(folder.c_str(), "plg", 0, path) == 0) return WindowsError();
    // Its deletion is shared, so that it can be renamed while open. Until
    // Rename it goes with its handle, so that a run killed before leaves
    // nothing behind.
    ScopedHandle handle(CreateFileA(path, GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.is_valid() || !DeleteOnClose(handle.get(), true)) {
      IoResult failure = WindowsError();
      handle = ScopedHandle();
      DeleteFileA(path);
      return failure;
    }
    *temporary = path;
    file->value = reinterpret_cast<intptr_t>(handle.Release());
    return IoResult{};
  }

  IoResult Flush(FileHandle file) override {
    if (GetFileType(ToHandle(file)) != FILE_TYPE_DISK) return IoResult{};
    if (!FlushFileBuffers(ToHandle(file))) return WindowsError();
    return IoResult{};
  }

  IoResult Rename(FileHandle file, const std::string& temporary, const std::string& name) override {
    // Kept from here on; a refused rename leaves it to the caller's Remove.
    if (!DeleteOnClose(ToHandle(file), false)) return WindowsError();
    for (int attempt = 1;; ++attempt) {
      if (MoveFileExA(temporary.c_str(), name.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return IoResult{};
      }
      DWORD error = GetLastError();
      if (attempt == kRenameAttempts ||
          (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) {
        return WindowsError(error);
      }
      Sleep(kRenamePauseMs);
    }
  }

  IoResult Remove(const std::string& name) override {
    if (!DeleteFileA(name.c_str())) return WindowsError();
    return IoResult{};
  }
};

}  // namespace

FileSystem& PlatformFileSystem() {
  static Win32FileSystem files;
  return files;
}
