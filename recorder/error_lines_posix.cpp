#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "recorder/condition_report.h"

namespace {

class PosixErrorLines : public ErrorLines {
 public:
  // Standard error, standard output or the now-playing file may be a pipe
  // that nobody reads any more: a write there fails with EPIPE, which the
  // recorder lives through, instead of ending it.
  PosixErrorLines() { signal(SIGPIPE, SIG_IGN); }

  void Write(std::string_view text, uint32_t error_code) override {
    std::string line(text);
    if (error_code != 0) {
      line += ": ";
      line += strerror(static_cast<int>(error_code));
    }
    line += '\n';
    // One write, so that the line stays whole beside other writers; a stream
    // that takes nothing is given up on.
    std::string_view rest = line;
    while (!rest.empty()) {
      ssize_t put = write(STDERR_FILENO, rest.data(), rest.size());
      if (put <= 0) return;
      rest.remove_prefix(static_cast<size_t>(put));
    }
  }
};

}  // namespace

ErrorLines& PlatformErrorLines() {
  static PosixErrorLines lines;
  return lines;
}
