#include <stdlib.h>

#include "tests/e2e/plogx_test_platform.h"

bool ProgramsRunInTimeZone(const std::string& zone) { return setenv("TZ", zone.c_str(), 1) == 0; }
