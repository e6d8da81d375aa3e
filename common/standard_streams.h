// The process's standard output and standard error, written as raw bytes by
// all three programs (plogd on Linux only: on Windows it has no console).
#ifndef PLOG_COMMON_STANDARD_STREAMS_H_
#define PLOG_COMMON_STANDARD_STREAMS_H_

#include <string>
#include <string_view>

#include "common/file_system.h"

enum class StandardStream { Output, Error };

// The stream as a file of PlatformFileSystem(), which stays open for the
// whole process. Defined in standard_streams_posix.cpp or _win32.cpp.
FileHandle StandardStreamFile(StandardStream stream);

// Writes `bytes` exactly as they are through WriteAll (common/write_all.h):
// a write cut short or interrupted by a signal goes on with the rest, one
// that is refused (a closed stream, a full disk, a pipe whose reader has
// gone) gives up with the system's code (errno, GetLastError), and one that
// takes nothing with that of a full disk. Takes no memory from the heap, so
// that it can report an exhausted one.
IoResult WriteAll(StandardStream stream, std::string_view bytes);

// Whether `stream` may lead into the file `name` (links followed), so that a
// byte written there would land in it: true where the stream is that file,
// and where it is a file on a disk whose identity the system will not tell
// (a stream that Wine took over from a Unix shell). A terminal, a device, a
// pipe, a closed stream and a name that designates nothing give false. Only
// looks. Defined in standard_streams_posix.cpp or standard_streams_win32.cpp.
bool StreamMayReach(StandardStream stream, const std::string& name);

// The guard of a program whose play log is `log`: where standard output or
// standard error may lead into it, says so on the other stream where that one
// is safe ("PROGRAM: standard output leads into the play log LOG; nothing was
// written") and gives true, before anything has been written to either.
bool StreamsLeadIntoLog(std::string_view program, const std::string& log);

// From now to the end of the process a write to a pipe whose reader has gone
// (standard output piped into `head`, a report or a now-playing FIFO) fails
// like any refused write and the program goes on: SIGPIPE is ignored on Linux;
// on Windows such a write only fails anyway.
void IgnoreBrokenPipes();

#endif  // PLOG_COMMON_STANDARD_STREAMS_H_
