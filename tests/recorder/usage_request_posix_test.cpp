// The Linux recorder's version request is the one word "--version", as for
// the other programs: with more words the line is a recording command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder/usage_request.h"

namespace {

TEST(PosixUsageRequestTest, VersionWithMoreWordsIsNoRequest) {
  const std::vector<std::vector<std::string>> kNoRequest = {
      {"--version", "x"}, {"np.txt", "--version"}, {"--versions"}, {}};
  for (const auto& words : kNoRequest) {
    SCOPED_TRACE(words.empty() ? "" : words[0] + " ...");
    int exit_code = -1;
    EXPECT_FALSE(AnswerUsageRequest(words, &exit_code));
    EXPECT_EQ(exit_code, -1);
  }
}

}  // namespace
