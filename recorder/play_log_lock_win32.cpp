#include <windows.h>

#include <cstdio>

#include "recorder/play_log_lock.h"

namespace {

class Win32PlayLogLock : public PlayLogLock {
 public:
  ~Win32PlayLogLock() override { Release(); }

  LogLock Take(const ShortText& path) override {
    if (mutex_ != nullptr) return LogLock::Held;
    // No access asked: only the identity is read.
    HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LogLock::Unlocked;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known =
        GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return LogLock::Unlocked;
    char name[80];
    std::snprintf(name, sizeof(name), "Global\\plogd-play-log-%08lx-%08lx%08lx",
                  static_cast<unsigned long>(information.dwVolumeSerialNumber),
                  static_cast<unsigned long>(information.nFileIndexHigh),
                  static_cast<unsigned long>(information.nFileIndexLow));
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    // Refused access: another user's recorder made it.
    if (mutex == nullptr) {
      return GetLastError() == ERROR_ACCESS_DENIED ? LogLock::HeldByAnother : LogLock::Unlocked;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(mutex);
      return LogLock::HeldByAnother;
    }
    mutex_ = mutex;
    return LogLock::Held;
  }

  void Release() override {
    if (mutex_ != nullptr) CloseHandle(mutex_);
    mutex_ = nullptr;
  }

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace

std::unique_ptr<PlayLogLock> PlatformPlayLogLock() { return std::make_unique<Win32PlayLogLock>(); }
