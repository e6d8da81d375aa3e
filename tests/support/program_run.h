// Runs the real programs from end-to-end tests, on both targets. Programs are
// found in the folder of the running test executable (the build's bin folder),
// with ".exe" appended on Windows.
#ifndef PLOG_TESTS_SUPPORT_PROGRAM_RUN_H_
#define PLOG_TESTS_SUPPORT_PROGRAM_RUN_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ProgramResult {
  // -1: did not start, or did not end within the time allowed (it was killed).
  // On Linux a program ended by a signal gives 128 + the signal's number.
  int exit_code = -1;
  std::string out;  // the bytes it wrote to standard output
  std::string err;  // the bytes it wrote to standard error
};

struct RunOptions {
  std::string working_folder;  // empty: the test's own
  int timeout_ms = 30000;
};

// The full path of a program next to the test executable ("plogds" gives
// ".../bin/plogds" or "...\bin\plogds.exe"). On Linux a full path, such as
// "/usr/bin/mpv", is taken as it is.
std::string ProgramPath(const std::string& name);

// Runs `name` with each of `arguments` as one word of its command line, waits
// for its end and gives its exit code and output. Its standard input is empty.
// On Windows each word goes in double quotes, which the programs' word rule
// drops: a word may hold blanks but no double quote, and an empty word is no
// word, as on Linux.
ProgramResult RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                         const RunOptions& options = {});

// Runs `name` as RunProgram does, with its standard output appended to the
// existing file `out`, as a shell's `>>out` does, and its standard error
// written to the new file `err`. Its exit code as in ProgramResult.
int RunWithOutputAppendedTo(const std::string& name, const std::vector<std::string>& arguments,
                            const std::string& out, const std::string& err,
                            const RunOptions& options = {});

// A program started in the background, its standard input a pipe; its output
// is thrown away, so that a program left running never holds the test's own.
class RunningProgram {
 public:
  virtual ~RunningProgram() = default;  // kills the program if it still runs
  // Writes `bytes` to its standard input.
  virtual bool WriteInput(const std::string& bytes) = 0;
  // Waits up to `timeout_ms` (below 0: as long as it takes) for its end; its
  // exit code, or none.
  virtual std::optional<int> Wait(int timeout_ms) = 0;
  virtual void Kill() = 0;
  // The process id (for signals on Linux).
  virtual long Id() const = 0;
};

// Null if the program could not be started.
std::unique_ptr<RunningProgram> StartProgram(const std::string& name,
                                             const std::vector<std::string>& arguments,
                                             const RunOptions& options = {});

// A new empty folder for one test, inside the system's temporary folder; it
// is removed with all it holds when the test program ends. Empty on failure.
std::string MakeTempFolder();
// Reads and writes whole files by path, as bytes.
std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// Joins a folder and a name with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

#endif  // PLOG_TESTS_SUPPORT_PROGRAM_RUN_H_
