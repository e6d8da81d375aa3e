/*
 * Answers plogx's questions to the system with POSIX calls: console writes go through the shared
 * WriteAll, terminal checks through isatty, and a broken pipe is known by EPIPE.
 */
#include <errno.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "common/process.h"
#include "export/export_system.h"

namespace {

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
    // CLOCK_MONOTONIC is not moved when someone sets the system's clock, so differences between
    // two calls hold; UtcSeconds takes the settable time of day instead.
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }

  int64_t UtcSeconds() override { return static_cast<int64_t>(time(nullptr)); }

  bool ReaderIsGone(uint32_t error_code) override { return error_code == EPIPE; }

  bool StreamMayReach(StandardStream stream, const std::string& name) override {
    return ::StreamMayReach(stream, name);
  }

  std::string ErrorText(uint32_t error_code) override {
    return strerror(static_cast<int>(error_code));
  }
};

}  // namespace

ExportSystem& PlatformExportSystem() {
  // Built at the first call and kept until the program ends, so the reference stays valid.
  static PosixExportSystem system;
  return system;
}
