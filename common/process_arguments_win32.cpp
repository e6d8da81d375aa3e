/*
 * Splits the process's own command line into words, ignoring the argc and argv passed in.
 */
#include <windows.h>

#include "common/command_line.h"
#include "common/process_arguments.h"

std::vector<std::string> ProcessArguments(int, char**) {
  std::vector<std::string> words = SplitCommandLine(GetCommandLineA());
  if (!words.empty()) words.erase(words.begin());  // the program's name
  return words;
}
