#include <windows.h>

#include "stats/console.h"

namespace {

void WriteTo(DWORD which, std::string_view bytes) {
  DWORD put = 0;
  WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
}

class Win32Console : public Console {
 public:
  void WriteRaw(std::string_view bytes) override { WriteTo(STD_OUTPUT_HANDLE, bytes); }
};

// Runs on a thread of the system's choosing: it touches nothing of the run.
BOOL WINAPI AcceptEvent(DWORD) { return TRUE; }

}  // namespace

Console& PlatformConsole() {
  static Win32Console console;
  return console;
}

void WriteStandardError(std::string_view bytes) { WriteTo(STD_ERROR_HANDLE, bytes); }

void AcceptConsoleControlEvents() { SetConsoleCtrlHandler(AcceptEvent, TRUE); }

void IgnoreBrokenPipes() {}
