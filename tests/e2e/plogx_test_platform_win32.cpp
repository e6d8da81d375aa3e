#include <stdlib.h>

#include "tests/e2e/plogx_test_platform.h"

bool ProgramsRunInTimeZone(const std::string& zone) {
  const char* started_in = getenv("TZ");
  return started_in != nullptr && zone == started_in;
}
