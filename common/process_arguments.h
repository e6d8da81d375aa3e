// The arguments this process was started with, the program's name left out.
//
// Windows: GetCommandLineA() split by the project's word rule (command_line.h).
// Linux: the shell has already split the line; the words are the non-empty
// elements of argv after the program's name.
#ifndef PLOG_COMMON_PROCESS_ARGUMENTS_H_
#define PLOG_COMMON_PROCESS_ARGUMENTS_H_

#include <string>
#include <vector>

std::vector<std::string> ProcessArguments(int argc, char** argv);

#endif  // PLOG_COMMON_PROCESS_ARGUMENTS_H_
