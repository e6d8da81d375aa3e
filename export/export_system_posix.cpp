#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "common/replacement_mode_posix.h"
#include "common/standard_streams.h"
#include "export/export_system.h"

namespace {

IoResult PosixError() {
  IoResult result;
  result.ok = false;
  result.error_code = static_cast<uint32_t>(errno);
  return result;
}

IoResult WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return PosixError();
    if (put == 0) {
      errno = ENOSPC;
      return PosixError();
    }
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return IoResult{};
}

class PosixExportSystem : public ExportSystem {
 public:
  IoResult WriteStandardOutput(std::string_view bytes) override {
    return ::WriteAll(StandardStream::Output, bytes);
  }
  void WriteStandardError(std::string_view bytes) override {
    ::WriteAll(StandardStream::Error, bytes);
  }
  bool StandardErrorIsTerminal() override { return isatty(STDERR_FILENO) == 1; }
  bool StandardOutputIsTerminal() override { return isatty(STDOUT_FILENO) == 1; }

  int64_t Milliseconds() override {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }

  bool StreamMayReach(StandardStream stream, const std::string& name) override {
    return ::StreamMayReach(stream, name);
  }

  IoResult CreateBeside(const std::string& name, std::string* temporary,
                        FileHandle* file) override {
    struct stat old;
    const bool replaces = stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A rename needs only the folder's permission; an export made read-only
    // is kept, as Windows keeps it and the recorder its now-playing file.
    if (replaces && access(name.c_str(), W_OK) != 0) return PosixError();
    std::string pattern = name + ".plogx-XXXXXX";
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return PosixError();
    TakeReplacementMode(fd, replaces ? &old : nullptr);
    *temporary = pattern;
    file->value = fd;
    return IoResult{};
  }

  IoResult OpenDevice(const std::string& name, FileHandle* file) override {
    int fd = open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return PosixError();
    file->value = fd;
    return IoResult{};
  }

  IoResult WriteAll(FileHandle file, std::string_view bytes) override {
    return WriteAllTo(static_cast<int>(file.value), bytes);
  }

  IoResult Finish(FileHandle file, bool lasting) override {
    int fd = static_cast<int>(file.value);
    IoResult result;
    // A device or pipe has nothing to make lasting.
    if (lasting && fsync(fd) != 0 && errno != EINVAL && errno != EROFS) result = PosixError();
    if (close(fd) != 0 && errno != EINTR && result.ok) result = PosixError();
    return result;
  }

  IoResult Replace(const std::string& temporary, const std::string& name) override {
    if (!temporary.empty() && rename(temporary.c_str(), name.c_str()) != 0) return PosixError();
    return IoResult{};
  }

  void Discard(FileHandle file, const std::string& temporary) override {
    if (file.value >= 0) close(static_cast<int>(file.value));
    if (!temporary.empty()) unlink(temporary.c_str());
  }

  std::string ErrorText(uint32_t error_code) override {
    return strerror(static_cast<int>(error_code));
  }
};

}  // namespace

ExportSystem& PlatformExportSystem() {
  static PosixExportSystem system;
  return system;
}
