/*
 * Turns the log's volume serial number and file index into a mutex name, so that two paths to one
 * file meet at the same name. The mutex's existence is the lock: it is created unowned and never
 * waited on, and Windows removes it with its last open handle.
 */
#include <windows.h>

#include <cstdio>
#include <utility>

#include "common/scoped_handle_win32.h"
#include "recorder/play_log_lock.h"

namespace {

class Win32PlayLogLock : public PlayLogLock {
 public:
  LogLock Take(const ShortText& path) override {
    if (mutex_.is_valid()) return LogLock::Held;
    // No access asked: only the identity is read.
    ScopedHandle file(CreateFileA(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!file.is_valid() || GetFileType(file.get()) != FILE_TYPE_DISK ||
        GetFileInformationByHandle(file.get(), &information) == 0) {
      return LogLock::Unlocked;
    }
    // The name needs 48 bytes: 22 of prefix, 8 + 1 + 16 for the numbers, and the terminator.
    char name[80];
    std::snprintf(name, sizeof(name), "Global\\plogd-play-log-%08lx-%08lx%08lx",
                  static_cast<unsigned long>(information.dwVolumeSerialNumber),
                  static_cast<unsigned long>(information.nFileIndexHigh),
                  static_cast<unsigned long>(information.nFileIndexLow));
    ScopedHandle mutex(CreateMutexA(nullptr, FALSE, name));
    // Refused access: another user's recorder made it.
    if (!mutex.is_valid()) {
      return GetLastError() == ERROR_ACCESS_DENIED ? LogLock::HeldByAnother : LogLock::Unlocked;
    }
    // CreateMutexA also returns a valid handle where the mutex exists already; only the last
    // error, read before another call changes it, tells the two apart.
    if (GetLastError() == ERROR_ALREADY_EXISTS) return LogLock::HeldByAnother;
    mutex_ = std::move(mutex);
    return LogLock::Held;
  }

  void Release() override { mutex_ = ScopedHandle(); }

 private:
  ScopedHandle mutex_;
};

}  // namespace

std::unique_ptr<PlayLogLock> PlatformPlayLogLock() { return std::make_unique<Win32PlayLogLock>(); }
