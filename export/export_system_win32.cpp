#include <windows.h>

#include "common/standard_streams.h"
#include "export/export_system.h"

namespace {

IoResult WindowsError() {
  IoResult result;
  result.ok = false;
  result.error_code = GetLastError();
  return result;
}

IoResult WriteAllTo(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    DWORD size = bytes.size() < (1u << 30) ? static_cast<DWORD>(bytes.size()) : (1u << 30);
    if (!WriteFile(handle, bytes.data(), size, &put, nullptr)) return WindowsError();
    if (put == 0) {
      SetLastError(ERROR_DISK_FULL);
      return WindowsError();
    }
    bytes.remove_prefix(put);
  }
  return IoResult{};
}

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file.value); }

// The folder part of `name`, with its separator; empty for a bare name.
std::string FolderOf(const std::string& name) {
  size_t end = name.find_last_of("\\/:");
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

class Win32ExportSystem : public ExportSystem {
 public:
  IoResult WriteStandardOutput(std::string_view bytes) override {
    return ::WriteAll(StandardStream::Output, bytes);
  }
  void WriteStandardError(std::string_view bytes) override {
    ::WriteAll(StandardStream::Error, bytes);
  }
  bool StandardErrorIsTerminal() override {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
  }
  bool StandardOutputIsTerminal() override {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  }
  int64_t Milliseconds() override { return static_cast<int64_t>(GetTickCount64()); }

  bool StreamMayReach(StandardStream stream, const std::string& name) override {
    return ::StreamMayReach(stream, name);
  }

  IoResult CreateBeside(const std::string& name, std::string* temporary,
                        FileHandle* file) override {
    // MoveFileExA would refuse a read-only file only after the whole export.
    DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return WindowsError();
    }
    std::string folder = FolderOf(name);
    char path[MAX_PATH];
    // GetTempFileNameA creates the file, so that no other run takes its name.
    if (GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "plx", 0, path) == 0) {
      return WindowsError();
    }
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      IoResult failure = WindowsError();
      DeleteFileA(path);
      return failure;
    }
    *temporary = path;
    file->value = reinterpret_cast<intptr_t>(handle);
    return IoResult{};
  }

  IoResult OpenDevice(const std::string& name, FileHandle* file) override {
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return WindowsError();
    file->value = reinterpret_cast<intptr_t>(handle);
    return IoResult{};
  }

  IoResult WriteAll(FileHandle file, std::string_view bytes) override {
    return WriteAllTo(ToHandle(file), bytes);
  }

  IoResult Finish(FileHandle file, bool lasting) override {
    IoResult result;
    DWORD type = GetFileType(ToHandle(file));
    if (lasting && type == FILE_TYPE_DISK && !FlushFileBuffers(ToHandle(file))) {
      result = WindowsError();
    }
    if (!CloseHandle(ToHandle(file)) && result.ok) result = WindowsError();
    return result;
  }

  IoResult Replace(const std::string& temporary, const std::string& name) override {
    if (temporary.empty()) return IoResult{};
    if (!MoveFileExA(temporary.c_str(), name.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return WindowsError();
    }
    return IoResult{};
  }

  void Discard(FileHandle file, const std::string& temporary) override {
    if (file.value != -1) CloseHandle(ToHandle(file));
    if (!temporary.empty()) DeleteFileA(temporary.c_str());
  }

  std::string ErrorText(uint32_t error_code) override {
    char text[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error_code, 0, text, sizeof(text), nullptr);
    std::string line(text, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' ||
                             line.back() == '.')) {
      line.pop_back();
    }
    if (line.empty()) line = "error " + std::to_string(error_code);
    return line;
  }
};

}  // namespace

ExportSystem& PlatformExportSystem() {
  static Win32ExportSystem system;
  return system;
}
