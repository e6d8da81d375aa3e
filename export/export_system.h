// What plogx needs from the system besides reading the play log: standard
// output and standard error, the output file written beside its name and put
// in its place at the end, the test that a name is the play log itself, and a
// clock for the progress line.
#ifndef PLOG_EXPORT_EXPORT_SYSTEM_H_
#define PLOG_EXPORT_EXPORT_SYSTEM_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_system.h"

class ExportSystem {
 public:
  virtual ~ExportSystem() = default;

  // Writes all of `bytes` to standard output.
  virtual IoResult WriteStandardOutput(std::string_view bytes) = 0;
  // Writes to standard error; its outcome is not looked at.
  virtual void WriteStandardError(std::string_view bytes) = 0;
  virtual bool StandardErrorIsTerminal() = 0;
  // Milliseconds of a clock that never goes back.
  virtual int64_t Milliseconds() = 0;

  // True when `name` is the same file as the play log `log` (the same device
  // and inode; the same volume and file index), also through a link. False
  // when `name` names no file yet.
  virtual bool IsSameFile(const std::string& log, const std::string& name) = 0;
  // True when standard output is the play log `log`.
  virtual bool StandardOutputIsSameFile(const std::string& log) = 0;

  // Creates a new, empty file in the folder of `name`, under a name of its
  // own, given in `*temporary`. Where `name` is a character device or a pipe
  // (/dev/null, NUL), that is opened instead and `*temporary` is empty: such
  // a name is written straight, never replaced.
  virtual IoResult CreateBeside(const std::string& name, std::string* temporary,
                                FileHandle* file) = 0;
  // Writes all of `bytes` to `file`.
  virtual IoResult WriteAll(FileHandle file, std::string_view bytes) = 0;
  // Makes the written file lasting and closes it.
  virtual IoResult Finish(FileHandle file) = 0;
  // Puts `temporary` in the place of `name`, in one step: `name` is either
  // the old file or the new one, never a part. Nothing to do for an empty
  // `temporary`.
  virtual IoResult Replace(const std::string& temporary, const std::string& name) = 0;
  // Closes and removes a temporary file that will not be used (a device is
  // only closed).
  virtual void Discard(FileHandle file, const std::string& temporary) = 0;

  // The system's words for an error code, one line.
  virtual std::string ErrorText(uint32_t error_code) = 0;
};

ExportSystem& PlatformExportSystem();  // export_system_posix.cpp or export_system_win32.cpp

#endif  // PLOG_EXPORT_EXPORT_SYSTEM_H_
