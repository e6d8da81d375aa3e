#include <unistd.h>

#include <string>
#include <string_view>

#include "common/version_option.h"
#include "recorder/usage_request.h"

namespace {

bool WriteOut(std::string_view text) {
  while (!text.empty()) {
    ssize_t put = write(STDOUT_FILENO, text.data(), text.size());
    if (put <= 0) return false;
    text.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

}  // namespace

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
  *exit_code = WriteOut(answer) ? 0 : 1;
  return true;
}
