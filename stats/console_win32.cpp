#include <windows.h>

#include "common/standard_streams.h"
#include "stats/console.h"

namespace {

class Win32Console : public Console {
 public:
  void WriteRaw(std::string_view bytes) override { WriteAll(StandardStream::Output, bytes); }
};

// Runs on a thread of the system's choosing: it touches nothing of the run.
BOOL WINAPI AcceptEvent(DWORD) { return TRUE; }

}  // namespace

Console& PlatformConsole() {
  static Win32Console console;
  return console;
}

void WriteStandardError(std::string_view bytes) { WriteAll(StandardStream::Error, bytes); }

void AcceptConsoleControlEvents() { SetConsoleCtrlHandler(AcceptEvent, TRUE); }
