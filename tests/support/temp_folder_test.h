// The fixture of the programs' end-to-end tests: a fresh folder of the test's
// own, removed with all it holds when the test program ends.
#ifndef PLOG_TESTS_SUPPORT_TEMP_FOLDER_TEST_H_
#define PLOG_TESTS_SUPPORT_TEMP_FOLDER_TEST_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

// `log_` names play.log in the folder, which the test writes or has written.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder();
    ASSERT_FALSE(folder_.empty());
    log_ = File("play.log");
  }
  std::string File(const std::string& name) const { return JoinPath(folder_, name); }
  // The names `folder` holds (the test's own folder when none is given), sorted.
  std::vector<std::string> FolderNames(const std::string& folder = std::string()) const {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.empty() ? folder_ : folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder_;
  std::string log_;
};

#endif  // PLOG_TESTS_SUPPORT_TEMP_FOLDER_TEST_H_
