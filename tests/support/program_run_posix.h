// Running a program on Linux with its standard streams where the test wants
// them (a pipe nobody reads, a terminal), or in a small address space.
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

// A sanitizer's shadow memory cannot live in a small address space.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// Runs `name` to its end with its address space limited to `limit` bytes;
// standard output and standard error go to the files `out` and `err`. Its
// exit code, or -1 when it did not exit.
int RunWithAddressSpace(const std::string& name, size_t limit,
                        const std::vector<std::string>& arguments, const std::string& out,
                        const std::string& err);

#endif  // PLOG_TESTS_SUPPORT_PROGRAM_RUN_POSIX_H_
