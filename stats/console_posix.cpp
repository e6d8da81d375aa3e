#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "stats/console.h"

namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

class PosixConsole : public Console {
 public:
  void WriteRaw(std::string_view bytes) override { WriteAll(STDOUT_FILENO, bytes); }
};

}  // namespace

Console& PlatformConsole() {
  static PosixConsole console;
  return console;
}

void WriteStandardError(std::string_view bytes) { WriteAll(STDERR_FILENO, bytes); }

void AcceptConsoleControlEvents() {
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
}

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
