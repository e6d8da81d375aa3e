// Helpers of the recorder's end-to-end tests: the stand-in player, waiting
// for the now-playing file, and the play log's records.
#ifndef PLOG_TESTS_E2E_PLOGD_TEST_SUPPORT_H_
#define PLOG_TESTS_E2E_PLOGD_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/clock.h"
#include "common/packed_date_time.h"
#include "tests/e2e/plogd_test_platform.h"
#include "tests/support/program_run.h"

// Long enough for a recorder step (once a second) on a loaded machine.
constexpr int kOutcomeMs = 10000;

// Polls `path` until it holds exactly `bytes`; false when the time runs out.
inline bool AwaitContents(const std::string& path, const std::string& bytes,
                          int timeout_ms = kOutcomeMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (ReadWholeFile(path) != bytes) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The now-playing file, or "<absent>", for messages.
inline std::string Shown(const std::string& path) {
  return ReadWholeFile(path).value_or("<absent>");
}

#define EXPECT_SHOWN(path, bytes) \
  EXPECT_TRUE(AwaitContents(path, bytes)) << "now-playing file holds: " << Shown(path)

// The stand-in player; each line it is given becomes its window text, an
// empty line closes the window.
class StandInPlayer {
 public:
  explicit StandInPlayer(const std::vector<std::string>& options = {})
      : program_(StartProgram("stand_in_player", options)) {
    EXPECT_NE(program_, nullptr) << "the stand-in player did not start";
  }
  void Show(const std::string& latin1) {
    if (program_) program_->WriteInput(PlayerTextBytes(latin1) + "\n");
  }
  void Close() { Show(""); }
  // For a player started with --utf8: the text as UTF-8 on both platforms.
  void ShowUtf8(const std::string& utf8) {
    if (program_) program_->WriteInput(utf8 + "\n");
  }

 private:
  std::unique_ptr<RunningProgram> program_;
};

struct Record {
  PackedDateTime stamp;
  std::string title;
};

inline std::vector<Record> ReadRecords(const std::string& path) {
  std::vector<Record> records;
  std::string bytes = ReadWholeFile(path).value_or("");
  size_t at = 0;
  while (at + 5 <= bytes.size()) {
    PackedDateTime stamp = 0;
    for (int i = 0; i < 4; ++i)
      stamp |= PackedDateTime(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    size_t length = static_cast<uint8_t>(bytes[at + 4]);
    records.push_back({stamp, bytes.substr(at + 5, length)});
    at += 5 + length;
  }
  EXPECT_EQ(at, bytes.size()) << "the play log ends in a record cut short";
  return records;
}

inline std::vector<std::string> Titles(const std::vector<Record>& records) {
  std::vector<std::string> titles;
  for (const Record& record : records) titles.push_back(record.title);
  return titles;
}

// The local clock as a stamp, for bounds on the recorder's stamps.
inline PackedDateTime StampNow() { return ReadLocalStamp(PlatformClock()); }

// Every stamp lies within [earliest, latest], widened by one step of two
// seconds, and none is earlier than the one before it.
inline void ExpectStampsWithin(const std::vector<Record>& records, PackedDateTime earliest,
                               PackedDateTime latest) {
  PackedDateTime previous = 0;
  for (const Record& record : records) {
    SCOPED_TRACE(record.title);
    EXPECT_GE(record.stamp, earliest - 1);
    EXPECT_LE(record.stamp, latest + 1);
    EXPECT_GE(record.stamp, previous);
    previous = record.stamp;
  }
}

// The tests need a display for the player's window (scripts/test starts Xvfb).
inline bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != 0;
}

#endif  // PLOG_TESTS_E2E_PLOGD_TEST_SUPPORT_H_
