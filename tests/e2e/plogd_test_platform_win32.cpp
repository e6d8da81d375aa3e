#include "tests/e2e/plogd_test_platform.h"

bool IsolateStopEvents() { return true; }

std::string PlayerTextBytes(const std::string& latin1) { return latin1; }
