// What each of the three programs needs of its own process: the arguments it
// was started with, its standard output and standard error (written as raw
// bytes; plogd writes them on Linux only, on Windows it has no console), and
// `--version`. Defined in process.cpp and process_posix.cpp or
// process_win32.cpp.
#ifndef PLOG_COMMON_PROCESS_H_
#define PLOG_COMMON_PROCESS_H_

#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

// The arguments this process was started with, the program's name left out.
// Windows: GetCommandLineA() split by the project's word rule (command_line.h).
// Linux: the shell has already split the line; the words are the non-empty
// elements of argv after the program's name.
std::vector<std::string> ProcessArguments(int argc, char** argv);

// `--version`, the way a Linux program tells its version: true when
// `arguments` (the words after the program's name) are exactly "--version" on
// a platform that offers it. On Windows the version is in each .exe's version
// resource, and the word keeps the meaning it always had there (for plogds a
// wrong argument count).
bool AsksForVersion(const std::vector<std::string>& arguments);

// "plogds 1.0\n" for `program` "plogds".
std::string VersionLine(std::string_view program);

enum class StandardStream { Output, Error };

// The stream as a file of PlatformFileSystem(), which stays open for the
// whole process.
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
// looks.
bool StreamMayReach(StandardStream stream, const std::string& name);

// The guard of a program whose play log is `log`: where standard output or
// standard error may lead into it, says so on the other stream where that one
// is safe ("PROGRAM: standard output leads into the play log LOG; nothing was
// written") and gives true, before anything has been written to either.
bool StreamsLeadIntoLog(std::string_view program, const std::string& log);
// The same of a file that `what` names in the line ("the listen log").
bool StreamsLeadIntoFile(std::string_view program, std::string_view what, const std::string& name);

// Whether standard error is a terminal: a person started the program by hand
// and reads what it says there. Always false on Windows, where plogd has no
// console.
bool StandardErrorIsTerminal();

// From now to the end of the process a write to a pipe whose reader has gone
// (standard output piped into `head`, a report or a now-playing FIFO) fails
// like any refused write and the program goes on: SIGPIPE is ignored on Linux;
// on Windows such a write only fails anyway.
void IgnoreBrokenPipes();

#endif  // PLOG_COMMON_PROCESS_H_
