// Helpers of the recorder's end-to-end tests: a folder of the test's own, the
// stand-in player, waiting for the now-playing file, the play log's records
// and the lines of standard error.
#ifndef PLOG_TESTS_E2E_PLOGD_TEST_SUPPORT_H_
#define PLOG_TESTS_E2E_PLOGD_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/listen_event.h"
#include "common/packed_date_time.h"
#include "tests/e2e/plogd_test_platform.h"
#include "tests/support/listen_events.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder_test.h"

// Long enough for a recorder step (once a second) on a loaded machine: a
// wait ends as soon as its outcome is there, so only a failure waits it out.
// Ten seconds were seen to run out on two shared cores.
constexpr int kOutcomeMs = 30000;

// A test with the recorders' stop event of its own, or skipped when it has
// none, and a fresh folder; `np_` names np.txt there.
class PlogdFolderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    std::string not_isolated = IsolateStopEvents();
    if (!not_isolated.empty()) GTEST_SKIP() << "no stop event of the tests' own: " << not_isolated;
    TempFolderTest::SetUp();
    np_ = File("np.txt");
  }

  std::string np_;
};

// Polls `done` until it gives true; false when the time runs out.
template <typename Condition>
bool Await(Condition done, int timeout_ms = kOutcomeMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Polls `path` until it holds exactly `bytes`; false when the time runs out.
inline bool AwaitContents(const std::string& path, const std::string& bytes,
                          int timeout_ms = kOutcomeMs) {
  return Await([&] { return ReadWholeFile(path) == bytes; }, timeout_ms);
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

// The whole records of the play log `bytes`; `*end` is where the last ends.
inline std::vector<Record> ParseRecords(const std::string& bytes, size_t* end) {
  std::vector<Record> records;
  size_t at = 0;
  while (at + 5 <= bytes.size() && at + 5 + static_cast<uint8_t>(bytes[at + 4]) <= bytes.size()) {
    PackedDateTime stamp = 0;
    for (int i = 0; i < 4; ++i)
      stamp |= PackedDateTime(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    size_t length = static_cast<uint8_t>(bytes[at + 4]);
    records.push_back({stamp, bytes.substr(at + 5, length)});
    at += 5 + length;
  }
  *end = at;
  return records;
}

inline std::vector<Record> ReadRecords(const std::string& path) {
  std::string bytes = ReadWholeFile(path).value_or("");
  size_t end = 0;
  std::vector<Record> records = ParseRecords(bytes, &end);
  EXPECT_EQ(end, bytes.size()) << "the play log ends in a record cut short";
  return records;
}

inline std::vector<std::string> Titles(const std::vector<Record>& records) {
  std::vector<std::string> titles;
  for (const Record& record : records) titles.push_back(record.title);
  return titles;
}

// Polls the play log at `path` until its records hold exactly `titles`; false
// when the time runs out.
inline bool AwaitTitles(const std::string& path, const std::vector<std::string>& titles) {
  return Await([&] {
    size_t end = 0;
    return Titles(ParseRecords(ReadWholeFile(path).value_or(""), &end)) == titles;
  });
}

// A recorder run on a thread of its own, for a test that needs what it wrote
// to standard output and standard error, which RunProgram keeps. Stop ends it
// with /U; so does the end of the object, so that a test that returns early
// leaves neither the recorder running nor the thread unjoined.
class BackgroundRecorder {
 public:
  explicit BackgroundRecorder(const std::vector<std::string>& arguments)
      : thread_([this, arguments] { result_ = RunProgram("plogd", arguments); }) {}
  ~BackgroundRecorder() { Stop(); }
  BackgroundRecorder(const BackgroundRecorder&) = delete;
  BackgroundRecorder& operator=(const BackgroundRecorder&) = delete;

  // Tells the recorder to stop, waits for its end and gives its outcome.
  const ProgramResult& Stop() {
    if (thread_.joinable()) {
      EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
      thread_.join();
    }
    return result_;
  }

 private:
  ProgramResult result_;  // before the thread, which writes it
  std::thread thread_;
};

// The events of the listen log at `path`; a line damaged or cut short fails
// the test.
inline std::vector<ListenEvent> ReadListens(const std::string& path) {
  return ReadListens(PlatformFileSystem(), path);
}

// The bytes of a listen log up to the end of its last whole line.
inline std::string WholeLines(const std::string& bytes) {
  const size_t end = bytes.rfind('\n');
  return end == std::string::npos ? std::string() : bytes.substr(0, end + 1);
}

// After kills and a last run: the log reads to its end with nothing damaged,
// the listens' ids rise, and every other line belongs to a listen begun before.
inline void ExpectListensInStep(const std::vector<ListenEvent>& events) {
  std::vector<int64_t> ids;
  for (const ListenEvent& event : events) {
    if (event.kind == ListenEventKind::Begin) {
      if (!ids.empty()) {
        EXPECT_GT(event.id, ids.back());
      }
      ids.push_back(event.id);
    } else {
      EXPECT_NE(std::find(ids.begin(), ids.end(), event.id), ids.end())
          << "a line of no listen: " << event.id;
    }
  }
}

// A moment to kill a recorder at: within its start (the mend and the read of
// the listen log's end) or around its first step, a second later, which
// appends to both logs.
template <typename Random>
int KillMomentMs(Random& random) {
  std::uniform_int_distribution<int> start(0, 150), first_step(900, 1300);
  std::bernoulli_distribution at_start(0.5);
  return at_start(random) ? start(random) : first_step(random);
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

// The lines of `text` without their '\n'; what follows the last '\n' is a
// line too, so that a line cut short is seen.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// The tests need a display for the player's window (scripts/test starts Xvfb).
inline bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != 0;
}

// A PlogdFolderTest whose recorders read the stand-in player's window: it
// fails at once without a display.
class PlogdWindowTest : public PlogdFolderTest {
 protected:
  void SetUp() override {
    PlogdFolderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(HasDisplay()) << "DISPLAY is not set: the player's window needs an X display";
  }
};

#endif  // PLOG_TESTS_E2E_PLOGD_TEST_SUPPORT_H_
