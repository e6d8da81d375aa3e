/*
 * Runs the program as a chain of steps: check the arguments, load the log into a table, sort and
 * cut that table, write the report. A step that fails prints its message and returns its exit code
 * at once. The heap is measured at the start and again near the end, and a difference is printed
 * without changing the exit code.
 */
#include "stats/statistics_run.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/decimal_text.h"
#include "common/record_walk.h"
#include "common/short_text.h"
#include "common/stream_status.h"
#include "common/version.h"
#include "stats/load_play_log.h"
#include "stats/parse_number.h"
#include "stats/theme_table.h"
#include "stats/top_report.h"

namespace {

constexpr std::string_view kBanner = "plogds " PLOG_VERSION " - play log statistics, 2026\r\n\r\n";
constexpr std::string_view kUsage =
    "syntax: plogds plogd-binary-datafile.dat target-statistics.txt topsize days";

bool TooLong(const std::string& word) { return word.size() > ShortText::kMaxLength; }

// The message and the word as one text, cut at 255 bytes in all.
ShortText Composed(std::string_view message, const std::string& word) {
  ShortText text(message);
  text.Append(std::string_view(word));
  return text;
}

}  // namespace

int StatisticsRun(const std::vector<std::string>& arguments, FileSystem& files, Clock& clock,
                  Console& console, HeapMeasure& heap) {
  const int32_t heap_mark = heap.InUse();
  console.WriteRaw(kBanner);
  if (arguments.size() != 4) {
    console.WriteRaw(kUsage);
    return kExitUsage;
  }
  const std::string& log_name = arguments[0];
  const std::string& report_name = arguments[1];

  // An overlong word becomes the empty text, which NumberOrZero reads as 0, so the check below
  // rejects it.
  ShortText topsize_text = TooLong(arguments[2]) ? ShortText("") : ShortText(arguments[2]);
  int32_t topsize = NumberOrZero(topsize_text);
  if (topsize < 1) {
    console.WriteRaw("invalid topsize specified");
    return kExitLogFailed;
  }
  ShortText days_text(arguments[3]);
  int32_t days = NumberOrZero(days_text);
  // 0 is a legal number of days but also what NumberOrZero gives for bad text, so IsNumber has to
  // tell "0" from "abc".
  if (TooLong(arguments[3]) || !IsNumber(days_text) || days < 0) {
    console.WriteRaw("invalid topdays specified");
    return kExitReportFailed;
  }

  auto table = std::make_unique<ThemeTable>();
  {
    // The walk lives only in this block, so it is gone before the report is created.
    auto walk = std::make_unique<RecordWalk>(files);
    if (!TooLong(log_name)) walk->Open(ShortText(log_name));
    // The length is tested first, so a walk that was never opened is not asked for its status.
    if (TooLong(log_name) || walk->status() != StreamStatus::Ok) {
      console.WriteRaw(Composed("unable to open ", log_name).view());
      return kExitLogFailed;
    }
    console.WriteRaw("loading binary information...\r\n");
    if (LoadPlayLog(*walk, *table, days, clock) == LoadOutcome::ReadRefused) {
      console.WriteRaw(Composed("unable to read ", log_name).view());
      return kExitLogFailed;
    }
  }
  console.WriteRaw("resorting...\r\n");
  Resort(table, topsize);

  // The report never takes the place of the log, by any of its names.
  FileFacts log;
  bool log_known = files.Inspect(ShortText(log_name), &log).ok && log.kind == FileKind::Regular;
  TopReport report(files);
  if (TooLong(report_name) ||
      report.CreateReport(ShortText(report_name), log_known ? &log.identity : nullptr) != 0) {
    console.WriteRaw(Composed("unable to create ", report_name).view());
    return kExitReportFailed;
  }
  report.WriteReportHeader();
  console.WriteRaw("writing top...\r\n");
  report.WriteReportRows(*table, topsize);
  report.CloseReport();
  if (report.write_refused()) {
    console.WriteRaw(Composed("unable to write ", report_name).view());
    return kExitReportFailed;
  }
  console.WriteRaw("that's all folks.\r\n");
  // The table must go before the second measure, or its own memory would count as growth.
  table.reset();

  // The unsigned subtraction wraps without overflow: a mark of 2147483640 and a later measure of
  // -2147483640 give 16.
  int32_t growth =
      static_cast<int32_t>(static_cast<uint32_t>(heap.InUse()) - static_cast<uint32_t>(heap_mark));
  if (growth != 0) {
    ShortText leak("memory leak: ");
    leak.Append(DecimalText(growth)).Append(std::string_view(" byte(s)"));
    console.WriteRaw(leak.view());
  }
  return kExitComplete;
}
