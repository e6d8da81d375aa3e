// What the programs need from the operating system's files.
//
// Every open shares reading and writing with other processes, and nothing
// locks a file, so that the recorder can append to the play log while the
// statistics tool reads it. Each call reports through an IoResult; a refused
// call leaves the file as it was, apart from what a refused write may already
// have written.
#ifndef PLOG_COMMON_FILE_SYSTEM_H_
#define PLOG_COMMON_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/short_text.h"

struct IoResult {
  bool ok = true;           // false: the system refused the call
  uint32_t error_code = 0;  // the system's code when !ok
  size_t bytes = 0;         // may be fewer than asked; the caller decides what that means
};

// The first four modes are those of the play log: they open only an ordinary
// file on a disk and refuse a folder, a device, a pipe or a socket, without
// ever waiting for the other end of a pipe. Writes through the two appending
// ones go to the file's end, whatever its position, and such a handle may not
// cut the file back (Windows refuses; the logic never asks), so that an append
// can only add to the log (O_APPEND, which an append-only file takes;
// FILE_APPEND_DATA without FILE_WRITE_DATA).
enum class OpenMode {
  // An existing file, for reading (GENERIC_READ, OPEN_EXISTING).
  ReadExisting,
  // An existing file, for appending (FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
  // OPEN_EXISTING).
  WriteExisting,
  // For reading and appending, created empty when absent; an existing file
  // keeps its bytes (GENERIC_READ | FILE_APPEND_DATA, OPEN_ALWAYS).
  ReadWriteAlways,
  // An existing file, for writing and cutting back: the mend of a record cut
  // short, and nothing else (GENERIC_WRITE, OPEN_EXISTING). On Linux writes go
  // to the end here too (O_APPEND), so that an append-only file opens, refuses
  // only the cut and takes the bytes that complete the record; on Windows they
  // go to the position, so the caller seeks to the end before it writes.
  MendExisting,
  // A text file to be rewritten: created empty when absent, an existing one
  // keeps its bytes until the caller cuts them, so that it is looked at
  // before anything is lost; the handle is inheritable (GENERIC_READ |
  // GENERIC_WRITE, OPEN_ALWAYS). Any kind of file, a device or a pipe too. On
  // Linux a FIFO is never waited on: a write its pipe has no room for, as when
  // its reader stopped reading, is refused.
  RewriteText,
  // The same, but a name that is itself a symbolic link is refused
  // (O_NOFOLLOW; on Windows any reparse point), so that a link put in its
  // place leads no write elsewhere.
  RewriteTextHere,
  // A text file opened as it is, to be looked at before it is replaced:
  // created empty when absent, an existing one keeps its bytes, any kind of
  // file (GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, inheritable).
  OpenText,
  // An existing device or pipe, for writing, waited on as any writer is
  // (GENERIC_WRITE, OPEN_EXISTING): a replacing file written straight.
  WriteStraight,
};

// What a name designates, or what an open file is.
enum class FileKind {
  Absent,        // the name designates nothing
  Regular,       // an ordinary file on a disk
  Folder,        // a directory
  DeviceOrPipe,  // a character device (such as /dev/null or NUL) or a pipe
  Other,         // anything else, such as a socket
};

// One file, whatever names and links lead to it: the device and inode on
// Linux, the volume serial number and file index on Windows.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileFacts {
  FileKind kind = FileKind::Absent;
  int64_t size = 0;       // of a regular file
  FileIdentity identity;  // of a regular file or a folder
  // The last change of a regular file's bytes, in the system's own units
  // (nanoseconds on Linux, 100 nanoseconds on Windows): only compared.
  int64_t modified = 0;
  uint32_t names = 1;  // of a regular file: its hard links
  bool link = false;   // Inspect only: the name itself is a symbolic link
};

enum class SeekFrom { Begin, Current, End };

// An open file as the platform knows it; the logic never looks inside.
struct FileHandle {
  intptr_t value = -1;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // On success `*file` is open and must be closed with Close.
  virtual IoResult Open(const ShortText& name, OpenMode mode, FileHandle* file) = 0;
  // Reads up to `size` bytes at the file's position; 0 bytes means its end.
  virtual IoResult Read(FileHandle file, void* buffer, size_t size) = 0;
  // Writes up to `size` bytes at the file's position in one call; a write
  // that takes none of them is refused as a full disk.
  virtual IoResult Write(FileHandle file, const void* data, size_t size) = 0;
  // Moves the file's position and gives the new one (SetFilePointer). A seek
  // by 0 from the end tells the size.
  virtual IoResult Seek(FileHandle file, int64_t offset, SeekFrom from, int64_t* position) = 0;
  // Ends the file at `size` bytes (SetEndOfFile, ftruncate).
  virtual IoResult CutBack(FileHandle file, int64_t size) = 0;
  virtual IoResult Close(FileHandle file) = 0;
  // The name that a write to `name` reaches: for a symbolic link (or a chain
  // of them), the name it leads to, existing or still to be made, in a
  // missing folder too; otherwise `name` itself, as for a name that
  // designates nothing or a loop of links. Longer than a ShortText when a
  // link's target is. Only looks. Windows: `name`.
  virtual std::string LinkTarget(const ShortText& name) = 0;
  // What `name` designates now, links followed. Creates nothing, opens nothing
  // for writing and never waits on a pipe. A name that designates nothing
  // gives FileKind::Absent; a look the system refuses gives !ok.
  virtual IoResult Inspect(const ShortText& name, FileFacts* facts) = 0;
  // The same of an open file.
  virtual IoResult InspectOpen(FileHandle file, FileFacts* facts) = 0;

  // Creates a new, empty file for writing in the folder of `name` (a name
  // that a write reaches: LinkTarget), to be put in its place by Rename. A
  // run killed before leaves nothing: where the file system has them (Linux)
  // the file has no name until then, and `*temporary` is empty; otherwise
  // (Windows) it has a name of its own there, in `*temporary`, and is deleted
  // when its handle closes unless Rename has put it in place. An existing file
  // `name` that may not be written (read-only) is refused, as a write to it
  // would be, and nothing is made. On Linux the new file takes the mode of
  // the file it replaces, and its owner and group where this user may give
  // them; on Windows its folder's defaults. Windows splits the folder off
  // where the ANSI code page says a name starts (a double-byte character's
  // second byte may be '\\').
  virtual IoResult CreateBeside(const std::string& name, std::string* temporary,
                                FileHandle* file) = 0;
  // Puts what is written to `file` on the disk (fsync, FlushFileBuffers);
  // nothing to do for a device or pipe.
  virtual IoResult Flush(FileHandle file) = 0;
  // Puts the file made by CreateBeside, still open as `file`, in the place of
  // `name` in one step: `name` is either the old file or the new one, never a
  // part. On Windows a rename refused while a reader holds `name` is tried
  // again for a few milliseconds.
  virtual IoResult Rename(FileHandle file, const std::string& temporary,
                          const std::string& name) = 0;
  // Removes the name `name` (never a folder).
  virtual IoResult Remove(const std::string& name) = 0;
};

FileSystem& PlatformFileSystem();  // defined in file_system_posix.cpp or file_system_win32.cpp

#endif  // PLOG_COMMON_FILE_SYSTEM_H_
