// The recorder's look at its files before it starts: a mistaken command line
// must not cost the play history or the listen log. The now-playing file is emptied at the
// first change of title, so it must not be the play log, a folder or a file
// longer than any now-playing line, which no earlier run can have left there.
// A character device (/dev/null, NUL) stays allowed, for a user who wants only
// the play log; so does a name that designates nothing yet.
#ifndef PLOG_RECORDER_FILE_ARGUMENTS_CHECK_H_
#define PLOG_RECORDER_FILE_ARGUMENTS_CHECK_H_

#include <cstddef>

#include "common/file_system.h"
#include "recorder/code_page.h"
#include "recorder/recorder_arguments.h"

// False when argument 1 names the same file as argument 5 (the same name, or
// the same file by another name or link; for two names that designate nothing
// yet, the names their symbolic links lead to, made or not, of the same
// folder and last part as `names` compares them), a folder, or
// an existing ordinary file longer than `longest_line` bytes. Only looks:
// creates and changes nothing. A name that cannot be looked at is allowed, as
// the recorder's own opens of it then fail too.
bool FileArgumentsAreSafe(const RecorderArguments& arguments, FileSystem& files, CodePage& names,
                          size_t longest_line);

// What makes argument 6 no listen log to append to.
enum class ListenLogFault {
  None,            // no listen log named, or one the recorder may append to
  NowPlayingFile,  // the same file as argument 1, by any name or link
  PlayLog,         // the same file as argument 5, by any name or link
  NoFile,          // a folder, a device, a pipe or a socket
  NoListenLog,     // an existing file that is neither empty nor a listen log
};

// Looks at argument 6 as FileArgumentsAreSafe looks at argument 1: only looks,
// and a name that cannot be looked at is allowed.
ListenLogFault CheckListenLogArgument(const RecorderArguments& arguments, FileSystem& files,
                                      CodePage& names);

#endif  // PLOG_RECORDER_FILE_ARGUMENTS_CHECK_H_
