// ErrorLines: where the recorder tells the user something in one line, such
// as a condition that keeps it from its work or why a start is refused:
// standard error on Linux (the journal, under systemd); on Windows, where
// the recorder has no console, the debug output (OutputDebugStringA).
#ifndef PLOG_RECORDER_ERROR_LINES_H_
#define PLOG_RECORDER_ERROR_LINES_H_

#include <cstdint>
#include <string_view>

class ErrorLines {
 public:
  virtual ~ErrorLines() = default;
  // Writes `text` as one line; an `error_code` that is not 0 is the system's
  // code, whose reason follows the text.
  virtual void Write(std::string_view text, uint32_t error_code) = 0;
};

// Defined in error_lines_posix.cpp or error_lines_win32.cpp.
ErrorLines& PlatformErrorLines();

#endif  // PLOG_RECORDER_ERROR_LINES_H_
