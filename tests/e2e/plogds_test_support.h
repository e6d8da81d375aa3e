// Shared by the end-to-end tests of plogds: running it for real, the bytes it
// prints and writes, and play logs stamped relative to the local today.
#ifndef PLOG_TESTS_E2E_PLOGDS_TEST_SUPPORT_H_
#define PLOG_TESTS_E2E_PLOGDS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/packed_date_time.h"
#include "tests/support/program_run.h"
#include "tests/support/report_header.h"

inline const std::string kPlogdsBanner = "plogds 1.0 - play log statistics, 2026\r\n\r\n";
inline const std::string kPlogdsLoading = "loading binary information...\r\nresorting...\r\n";
inline const std::string kPlogdsComplete =
    kPlogdsLoading + "writing top...\r\nthat's all folks.\r\n";

// A run of plogds: its exit code and what it printed after the banner.
struct PlogdsRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline PlogdsRun RunPlogds(const std::vector<std::string>& arguments) {
  ProgramResult result = RunProgram("plogds", arguments);
  PlogdsRun run;
  run.exit_code = result.exit_code;
  run.err = result.err;
  EXPECT_EQ(result.out.substr(0, kPlogdsBanner.size()), kPlogdsBanner) << "the banner first";
  if (result.out.size() >= kPlogdsBanner.size()) run.out = result.out.substr(kPlogdsBanner.size());
  return run;
}

// The local date `days_from_today` days from today, at the given time.
inline DateTimeParts LocalDay(int days_from_today, int hour = 12, int minute = 0) {
  DateTimeParts today = ReadLocalDate(PlatformClock());
  std::chrono::sys_days day =
      std::chrono::sys_days(std::chrono::year(today.year) / today.month / today.day) +
      std::chrono::days(days_from_today);
  std::chrono::year_month_day date(day);
  return DateTimeParts{static_cast<int>(date.year()),
                       static_cast<int>(unsigned(date.month())),
                       static_cast<int>(unsigned(date.day())),
                       hour,
                       minute,
                       0};
}

#endif  // PLOG_TESTS_E2E_PLOGDS_TEST_SUPPORT_H_
