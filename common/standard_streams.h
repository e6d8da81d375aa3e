// The process's standard output and standard error, written as raw bytes by
// all three programs (plogd on Linux only: on Windows it has no console).
#ifndef PLOG_COMMON_STANDARD_STREAMS_H_
#define PLOG_COMMON_STANDARD_STREAMS_H_

#include <string_view>

#include "common/file_system.h"

enum class StandardStream { Output, Error };

// Writes `bytes` exactly as they are: a write cut short or interrupted by a
// signal goes on with the rest, one that is refused (a closed stream, a full
// disk, a pipe whose reader has gone) gives up with the system's code (errno,
// GetLastError), and one that takes nothing with that of a full disk (ENOSPC,
// ERROR_DISK_FULL). Takes no memory from the heap, so that it can report an
// exhausted one.
IoResult WriteAll(StandardStream stream, std::string_view bytes);

// From now to the end of the process a write to a pipe whose reader has gone
// (standard output piped into `head`, a report or a now-playing FIFO) fails
// like any refused write and the program goes on: SIGPIPE is ignored on Linux;
// on Windows such a write only fails anyway.
void IgnoreBrokenPipes();

#endif  // PLOG_COMMON_STANDARD_STREAMS_H_
