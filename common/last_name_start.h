// Where the last part of a file name starts, so that its folder can be split
// off: after its last '/' on Linux; on Windows after its last '\\', '/' or
// drive's ':', where the second byte of a double-byte character of the ANSI
// code page is never one of them. 0 for a name in the current folder.
#ifndef PLOG_COMMON_LAST_NAME_START_H_
#define PLOG_COMMON_LAST_NAME_START_H_

#include <cstddef>
#include <string_view>

// Defined in last_name_start_posix.cpp or last_name_start_win32.cpp.
size_t LastNameStart(std::string_view name);

#endif  // PLOG_COMMON_LAST_NAME_START_H_
