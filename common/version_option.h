// `--version`, the way a Linux program tells its version: the program's name
// and the version on one line. On Windows the version is in each .exe's
// version resource, and the word keeps the meaning it always had there (for
// plogds a wrong argument count).
#ifndef PLOG_COMMON_VERSION_OPTION_H_
#define PLOG_COMMON_VERSION_OPTION_H_

#include <string>
#include <string_view>
#include <vector>

// True when `arguments` (the words after the program's name) are exactly
// "--version" on a platform that offers it; defined in version_option_posix.cpp
// or version_option_win32.cpp.
bool AsksForVersion(const std::vector<std::string>& arguments);

// "plogds 1.0\n" for `program` "plogds".
std::string VersionLine(std::string_view program);

#endif  // PLOG_COMMON_VERSION_OPTION_H_
