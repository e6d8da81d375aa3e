// What plogds needs from its console: raw writes to standard output (every
// message of the run) and a control handler that keeps the keyboard from
// breaking off a run.
#ifndef PLOG_STATS_CONSOLE_H_
#define PLOG_STATS_CONSOLE_H_

#include <string_view>

class Console {
 public:
  virtual ~Console() = default;
  // Writes the bytes exactly as they are to standard output: no line end is
  // added and the outcome of the write is not looked at.
  virtual void WriteRaw(std::string_view bytes) = 0;
};

Console& PlatformConsole();  // defined in console.cpp, on both systems

// From now to the end of the process, console control events are accepted and
// do nothing: on Windows a handler answers every event as handled; on Linux
// SIGINT and SIGQUIT are ignored and other signals keep their default.
// Defined in console_posix.cpp or console_win32.cpp.
void AcceptConsoleControlEvents();

#endif  // PLOG_STATS_CONSOLE_H_
