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
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
  }
  bool StandardOutputIsTerminal() override {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  }
  int64_t Milliseconds() override { return static_cast<int64_t>(GetTickCount64()); }

  bool StreamMayReach(StandardStream stream, const std::string& name) override {
    return ::StreamMayReach(stream, name);
  }

  std::string ErrorText(uint32_t error_code) override {
    char text[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error_code, 0, text, sizeof(text), nullptr);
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
