#include <signal.h>

#include "common/standard_streams.h"
#include "stats/console.h"

namespace {

class PosixConsole : public Console {
 public:
  void WriteRaw(std::string_view bytes) override { WriteAll(StandardStream::Output, bytes); }
};

}  // namespace

Console& PlatformConsole() {
  static PosixConsole console;
  return console;
}

void WriteStandardError(std::string_view bytes) { WriteAll(StandardStream::Error, bytes); }

void AcceptConsoleControlEvents() {
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
}
