/*
 * Accepts the option only as the sole word after the program's name.
 */
#include <string>
#include <vector>

#include "common/version_option.h"

bool AsksForVersion(const std::vector<std::string>& arguments) {
  return arguments.size() == 1 && arguments[0] == "--version";
}
