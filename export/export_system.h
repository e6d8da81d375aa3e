// What plogx needs from the system besides reading the play log: standard
// output and standard error, the output file written beside its name and put
// in its place at the end, and a clock for the progress line.
#ifndef PLOG_EXPORT_EXPORT_SYSTEM_H_
#define PLOG_EXPORT_EXPORT_SYSTEM_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/standard_streams.h"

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

  // Whether `stream` may lead into the file `name` (StreamMayReach).
  virtual bool StreamMayReach(StandardStream stream, const std::string& name) = 0;

  // Creates a new, empty file in the folder of `name` (links already
  // followed: FileSystem::LinkTarget), under a name of its own, given in
  // `*temporary`. An existing file `name` that this run may not write
  // (read-only) is refused, as a write to it would be, and nothing is
  // created. On Linux the new file takes the mode of the file it replaces,
  // and its owner and group where the run may give them, so that a private
  // export stays private; on Windows it takes its folder's defaults.
  virtual IoResult CreateBeside(const std::string& name, std::string* temporary,
                                FileHandle* file) = 0;
  // Opens the existing character device or pipe `name` (/dev/null, NUL) for
  // writing: such a name is written straight, never replaced.
  virtual IoResult OpenDevice(const std::string& name, FileHandle* file) = 0;
  // Writes all of `bytes` to `file`.
  virtual IoResult WriteAll(FileHandle file, std::string_view bytes) = 0;
  // Closes the written file; with `lasting`, once its bytes are on the disk
  // (fsync, FlushFileBuffers), so that a crash after the replacement cannot
  // leave less than the old file held.
  virtual IoResult Finish(FileHandle file, bool lasting) = 0;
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
