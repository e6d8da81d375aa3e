// The recorder's answers to a request for its usage or its version, which
// touch no file and hand over from no running recorder.
//
// Linux: a first word "--help" prints the usage, the one word "--version"
// the version line ("plogd 1.0"), on standard output, as for plogds
// (common/process.h); the exit code is 0. Windows: a
// first word "/?" shows the usage in a message box; the exit code is 255, as
// for a command line without arguments.
#ifndef PLOG_RECORDER_USAGE_REQUEST_H_
#define PLOG_RECORDER_USAGE_REQUEST_H_

#include <string>
#include <vector>

// The usage text, lines ended by LF.
extern const char kRecorderUsage[];

// True when `arguments` (the words after the program's name) ask for the
// usage or the version; `*exit_code` is then the code to end with, the answer
// given. Defined in usage_request_posix.cpp or usage_request_win32.cpp.
bool AnswerUsageRequest(const std::vector<std::string>& arguments, int* exit_code);

#endif  // PLOG_RECORDER_USAGE_REQUEST_H_
