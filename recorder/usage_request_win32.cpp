#include <windows.h>

#include "recorder/usage_request.h"

bool AnswerUsageRequest(const std::vector<std::string>& arguments, int* exit_code) {
  if (arguments.empty() || arguments[0] != "/?") return false;
  // A GUI-subsystem program has no console to print on.
  MessageBoxA(nullptr, kRecorderUsage, "plogd", MB_OK | MB_ICONINFORMATION);
  *exit_code = 255;
  return true;
}
