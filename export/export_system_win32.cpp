/*
 * Answers plogx's questions to the system with Win32 calls, while writes and the stream check go
 * through the shared functions of common/process.h. Error words come from the system's message
 * table, trimmed to one line.
 */
#include <windows.h>

#include "common/process.h"
#include "export/export_system.h"

namespace {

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
    // GetConsoleMode succeeds for a console handle alone, so a stream led into a file or a pipe
    // gives false.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
  }
  bool StandardOutputIsTerminal() override {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  }
  // The 64-bit count does not wrap after 49.7 days as the 32-bit GetTickCount does.
  int64_t Milliseconds() override { return static_cast<int64_t>(GetTickCount64()); }

  int64_t UtcSeconds() override {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // 100-nanosecond steps since 1601-01-01; 11644473600 s from there to 1970.
    uint64_t steps = static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    return static_cast<int64_t>(steps / 10000000) - 11644473600;
  }

  // Windows gives ERROR_NO_DATA for a pipe whose reader closed it, Wine
  // ERROR_PIPE_NOT_CONNECTED for a Unix pipe that lost its reader.
  bool ReaderIsGone(uint32_t error_code) override {
    return error_code == ERROR_NO_DATA || error_code == ERROR_BROKEN_PIPE ||
           error_code == ERROR_PIPE_NOT_CONNECTED;
  }

  bool StreamMayReach(StandardStream stream, const std::string& name) override {
    return ::StreamMayReach(stream, name);
  }

  std::string ErrorText(uint32_t error_code) override {
    char text[512];
    // Without IGNORE_INSERTS a message with a placeholder such as %1 would ask for arguments, and
    // none are passed.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error_code, 0, text, sizeof(text), nullptr);
    // A failed lookup returns length 0, which leaves the line empty and leads to the plain "error
    // 5" form below.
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
