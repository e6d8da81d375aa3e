// The play log from the walk to the report: plogds' loading, tally, sorting
// and top list over any bytes, against a small model of the counting. The
// first byte chooses the table's block size (1 to 4, so that a log of a few
// titles splits its blocks), the next four the run (days, topsize, one read
// cut short); the rest is the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/packed_date_time.h"
#include "common/record_walk.h"
#include "fuzz/fuzz_check.h"
#include "stats/load_play_log.h"
#include "stats/theme_table.h"
#include "stats/top_report.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/report_header.h"

namespace {

struct Play {
  int32_t hits = 0;
  PackedDateTime time = 0;  // of the last play counted, in log order
};

struct ModelRun {
  std::vector<std::pair<int32_t, std::string>> records;  // offset and title
  int32_t end = 0;                                       // of the last whole record
  std::map<std::string, Play> plays;                     // counted, by title
};

// Records are a stamp of 4 bytes (low byte first), a length byte and that
// many title bytes; a log that ends inside one ends the walk.
ModelRun Model(const std::string& log, int32_t first_day) {
  ModelRun run;
  size_t at = 0;
  while (log.size() - at >= 5) {
    size_t length = static_cast<uint8_t>(log[at + 4]);
    if (log.size() - at - 5 < length) break;
    PackedDateTime stamp = 0;
    for (int i = 3; i >= 0; --i) stamp = stamp << 8 | static_cast<uint8_t>(log[at + i]);
    std::string title = log.substr(at + 5, length);
    run.records.emplace_back(static_cast<int32_t>(at), title);
    at += 5 + length;
    run.end = static_cast<int32_t>(at);
    DateTimeParts parts = UnpackDateTime(stamp);
    bool fill = title.find_first_not_of('\0') == std::string::npos;  // empty or zero bytes only
    if (fill || DayNumber(parts.day, parts.month, parts.year) < first_day) continue;
    Play& play = run.plays[title];
    ++play.hits;
    play.time = stamp;
  }
  return run;
}

// Walks the log from the start of record `from` (0: the log's start) and
// checks each record and where the last whole one ends. Gives the status
// the walk ends with.
StreamStatus CheckWalk(MemoryFileSystem& files, const ModelRun& model, size_t from) {
  RecordWalk walk(files);
  walk.Open(ShortText("play.log"), from == 0 ? 0 : model.records[from].first);
  FUZZ_CHECK(walk.status() == StreamStatus::Ok);
  PlayRecord record;
  size_t walked = from;
  while (walk.Next(&record)) {
    FUZZ_CHECK(walked < model.records.size());
    FUZZ_CHECK(record.offset == model.records[walked].first);
    FUZZ_CHECK(record.title == model.records[walked].second);
    ++walked;
  }
  FUZZ_CHECK(walked == model.records.size());
  FUZZ_CHECK(walk.end() == model.end);
  StreamStatus status = walk.status();
  walk.Close();
  return status;
}

std::string ExpectedRow(int32_t position, const ThemeItem& item) {
  DateTimeParts parts = UnpackDateTime(item.time());
  std::string title(item.title());
  if (title.size() < 53) title.resize(53, ' ');
  char start[16], end[64];
  std::snprintf(start, sizeof(start), "%5d ", position);
  std::snprintf(end, sizeof(end), " %5d %02d/%02d %02d:%02d\r\n", item.hits(), parts.day,
                parts.month, parts.hour, parts.minute);
  return start + title + end;
}

// The model's (hits, time) of its `rows` first items in the order of the top
// list: what the sorted table must hold, whichever of equal items it keeps.
std::vector<std::pair<int32_t, PackedDateTime>> TopOf(const ModelRun& run, size_t rows) {
  std::vector<std::pair<int32_t, PackedDateTime>> top;
  for (const auto& [title, play] : run.plays) top.emplace_back(play.hits, play.time);
  std::sort(top.rbegin(), top.rend());
  if (top.size() > rows) top.resize(rows);
  return top;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const size_t block_size = 1 + (data[0] & 3);
  ++data;
  --size;
  const int32_t days = data[0] | data[1] << 8;
  const int32_t topsize = 1 + data[2];
  // A read cut short gives at least one byte: none would mean the end of the file.
  const int cut_read = data[3] & 7, cut_bytes = 1 + (data[3] >> 3);
  const std::string log(reinterpret_cast<const char*>(data) + 4, size - 4);

  const DateTimeParts today = {2030, 6, 15, 12, 30, 0};
  FixedClock clock(today);
  const int32_t first_day = DayNumber(today.day, today.month, today.year) - days;
  const ModelRun model = Model(log, first_day);

  // Each pass gets files of its own, with the same read cut short.
  auto new_files = [&] {
    auto files = std::make_unique<MemoryFileSystem>();
    files->SetContents("play.log", log);
    if (cut_read != 0) files->CutNthRead(cut_read, static_cast<size_t>(cut_bytes));
    return files;
  };

  // The walk alone: every whole record, and where the last one ends; and a
  // walk from the end of a whole record, as the recorder walks on from its own
  // last append.
  FUZZ_CHECK(
      CheckWalk(*new_files(), model, 0) ==
      (model.end == static_cast<int32_t>(log.size()) ? StreamStatus::Ok : StreamStatus::ReadShort));
  if (!model.records.empty()) CheckWalk(*new_files(), model, data[2] % model.records.size());

  // Loading counts each title once with its plays and its last play's stamp.
  std::unique_ptr<MemoryFileSystem> owned_files = new_files();
  MemoryFileSystem& files = *owned_files;
  RecordWalk walk(files);
  walk.Open(ShortText("play.log"));
  auto table = std::make_unique<ThemeTable>(block_size);
  FUZZ_CHECK(LoadPlayLog(walk, *table, days, clock) == LoadOutcome::Complete);
  FUZZ_CHECK(table->count() == static_cast<int32_t>(model.plays.size()));
  for (int32_t i = 0; i < table->count(); ++i) {
    const ThemeItem* item = table->At(i);
    auto found = model.plays.find(std::string(item->title()));
    FUZZ_CHECK(found != model.plays.end());
    FUZZ_CHECK(item->hits() == found->second.hits && item->time() == found->second.time);
  }

  // Sorting keeps the first `topsize` in the order of the top list.
  Resort(table, topsize);
  const auto top = TopOf(model, static_cast<size_t>(topsize));
  FUZZ_CHECK(table->count() == static_cast<int32_t>(top.size()));
  for (int32_t i = 0; i < table->count(); ++i) {
    const ThemeItem* item = table->At(i);
    FUZZ_CHECK(item->hits() == top[i].first && item->time() == top[i].second);
    auto found = model.plays.find(std::string(item->title()));
    FUZZ_CHECK(found != model.plays.end() && found->second.time == item->time());
  }

  // The report: the header, then one row per item of the sorted table.
  TopReport report(files);
  FUZZ_CHECK(report.CreateReport(ShortText("top.txt")) == 0);
  report.WriteReportHeader();
  report.WriteReportRows(*table, topsize);
  report.CloseReport();
  FUZZ_CHECK(!report.write_refused());
  std::string expected = kReportHeaderBlock;
  for (int32_t i = 0; i < table->count(); ++i) expected += ExpectedRow(i + 1, *table->At(i));
  FUZZ_CHECK(files.Contents("top.txt") == expected);

  // The in-memory files report misuse as test failures.
  FUZZ_CHECK(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed());
  return 0;
}
