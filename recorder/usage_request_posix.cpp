#include <string>

#include "common/process.h"
#include "recorder/usage_request.h"

bool AnswerUsageRequest(const std::vector<std::string>& arguments, int* exit_code) {
  if (arguments.empty()) return false;
  std::string answer;
  if (arguments[0] == "--help") {
    answer = kRecorderUsage;
  } else if (AsksForVersion(arguments)) {
    answer = VersionLine("plogd");
  } else {
    return false;
  }
  // Standard output closed or full: the answer did not arrive.
  *exit_code = WriteAll(StandardStream::Output, answer).ok ? 0 : 1;
  return true;
}
