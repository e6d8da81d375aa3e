/*
 * Copies argv after the program's name into strings, skipping empty elements.
 */
#include "common/process_arguments.h"

std::vector<std::string> ProcessArguments(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != 0) words.emplace_back(argv[i]);
  }
  return words;
}
