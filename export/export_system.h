// What plogx needs from the system besides its files: standard output and
// standard error, a clock for the progress line, the time of day for the
// services' limits and the words for an error.
#ifndef PLOG_EXPORT_EXPORT_SYSTEM_H_
#define PLOG_EXPORT_EXPORT_SYSTEM_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/process.h"

class ExportSystem {
 public:
  virtual ~ExportSystem() = default;

  // Writes all of `bytes` to standard output.
  virtual IoResult WriteStandardOutput(std::string_view bytes) = 0;
  // Writes to standard error; its outcome is not looked at.
  virtual void WriteStandardError(std::string_view bytes) = 0;
  virtual bool StandardErrorIsTerminal() = 0;
  virtual bool StandardOutputIsTerminal() = 0;
  // Milliseconds of a clock that never goes back.
  virtual int64_t Milliseconds() = 0;
  // The Unix time now.
  virtual int64_t UtcSeconds() = 0;

  // Whether `stream` may lead into the file `name` (StreamMayReach).
  virtual bool StreamMayReach(StandardStream stream, const std::string& name) = 0;

  // Whether a write refused with `error_code` went to a pipe whose reader has
  // gone (EPIPE; ERROR_NO_DATA, ERROR_BROKEN_PIPE or ERROR_PIPE_NOT_CONNECTED).
  virtual bool ReaderIsGone(uint32_t error_code) = 0;

  // The system's words for an error code, one line.
  virtual std::string ErrorText(uint32_t error_code) = 0;
};

ExportSystem& PlatformExportSystem();  // export_system_posix.cpp or export_system_win32.cpp

#endif  // PLOG_EXPORT_EXPORT_SYSTEM_H_
