// The recorder's command line: the stop command, or the six arguments that
// say which files the recorder writes and what goes into the now-playing line.
#ifndef PLOG_RECORDER_RECORDER_ARGUMENTS_H_
#define PLOG_RECORDER_RECORDER_ARGUMENTS_H_

#include <string>
#include <vector>

#include "common/short_text.h"

// A file named on the command line. A name longer than 255 bytes cannot reach
// the system whole, so it names a file that cannot be opened: the file system
// is never called with a shortened name.
struct FileName {
  ShortText text;
  bool openable = true;
};

struct RecorderArguments {
  FileName now_playing;     // argument 1
  ShortText before_title;   // argument 2
  ShortText after_title;    // argument 3
  ShortText no_title_line;  // argument 4: the whole line while no piece plays
  FileName play_log;        // argument 5; empty or missing: no play log
  FileName listen_log;      // argument 6; empty or missing: no listen log
};

// True for exactly the two bytes "/U" or "/u".
bool IsStopCommand(const std::string& word);

// The arguments from the words after the program's name (at least one). A
// word beyond the last reads as the empty text; arguments 2 to 4 are cut at
// 255 bytes.
RecorderArguments RecorderArgumentsFromWords(const std::vector<std::string>& words);

#endif  // PLOG_RECORDER_RECORDER_ARGUMENTS_H_
