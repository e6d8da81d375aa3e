#include <string>
#include <vector>

#include "common/version_option.h"

// The version is read from the .exe's version resource (Properties, Details).
bool AsksForVersion(const std::vector<std::string>&) { return false; }
