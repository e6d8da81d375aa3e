// Running a program on Linux with its standard streams where the test wants
// them: a pipe nobody reads, a terminal.
#ifndef PLOG_TESTS_SUPPORT_PROGRAM_RUN_POSIX_H_
#define PLOG_TESTS_SUPPORT_PROGRAM_RUN_POSIX_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

// Starts `name` as StartProgram does, with its standard input, output and
// error on copies of `in`, `out` and `err`, which stay the caller's to close.
// Give them O_CLOEXEC, so that the child holds no second copy. Its input is
// no pipe of ours: WriteInput fails. The program is killed at the end of the
// object if it still runs. Null if it could not be started.
std::unique_ptr<RunningProgram> StartProgramOn(const std::string& name,
                                               const std::vector<std::string>& arguments, int in,
                                               int out, int err, const RunOptions& options = {});

// The names in `folder`, without "." and ".."; empty where it cannot be read.
std::set<std::string> FolderNames(const std::string& folder);

#endif  // PLOG_TESTS_SUPPORT_PROGRAM_RUN_POSIX_H_
