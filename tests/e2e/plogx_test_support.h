// Shared by the end-to-end tests of plogx: a folder of the test's own for the
// play log and the exports, and the CSV header every CSV export begins with.
#ifndef PLOG_TESTS_E2E_PLOGX_TEST_SUPPORT_H_
#define PLOG_TESTS_E2E_PLOGX_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/export_header.h"
#include "tests/support/program_run.h"

// A test with a fresh folder of its own; `log_` names play.log in it, which
// each test writes.
class PlogxFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder();
    ASSERT_FALSE(folder_.empty());
    log_ = File("play.log");
  }
  std::string File(const std::string& name) { return JoinPath(folder_, name); }
  // The names `folder` holds (the test's own folder when none is given), sorted.
  std::vector<std::string> FolderNames(const std::string& folder = std::string()) {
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

#endif  // PLOG_TESTS_E2E_PLOGX_TEST_SUPPORT_H_
