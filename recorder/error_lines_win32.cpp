#include <windows.h>

#include <string>

#include "recorder/error_lines.h"

namespace {

// A GUI-subsystem program has no console: each line goes to the debug output
// (OutputDebugStringA), which a debugger or a debug-output viewer shows.
class Win32ErrorLines : public ErrorLines {
 public:
  void Write(std::string_view text, uint32_t error_code) override {
    std::string line(text);
    if (error_code != 0) {
      line += ": ";
      line += Reason(error_code);
    }
    line += '\n';
    OutputDebugStringA(line.c_str());
  }

 private:
  // The system's words for `error_code` in the ANSI code page, without their
  // line end; the code itself where the system has none.
  static std::string Reason(uint32_t error_code) {
    char* words = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error_code, 0, reinterpret_cast<char*>(&words), 0, nullptr);
    std::string reason = length != 0 ? std::string(words, length) : "";
    if (words != nullptr) LocalFree(words);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error_code) : reason;
  }
};

}  // namespace

ErrorLines& PlatformErrorLines() {
  static Win32ErrorLines lines;
  return lines;
}
