// The page of charts: one self-contained HTML file, made to be opened from
// disk with nothing fetched (inline CSS and SVG, no script, no font from
// elsewhere). It follows the system's light or dark scheme and reads on a
// phone's width.
//
// It shows the headline figures (plays, distinct titles, distinct artists,
// first and last play, days with plays), plays per month as a bar chart, the
// top 25 titles and the top 25 artists with their counts as bars, and plays by
// weekday and hour as a heat map. Memory: one counter per distinct title and
// per distinct artist (their bytes kept once), whatever the log's length.
#ifndef PLOG_EXPORT_HTML_REPORT_H_
#define PLOG_EXPORT_HTML_REPORT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/export_format.h"

class HtmlReport : public ExportFormat {
 public:
  static constexpr size_t kTopRows = 25;

  HtmlReport(const TitleText& text, OutputBuffer& out) : text_(text), out_(out) {}

  void Add(const Play& play) override;
  void End() override;

  struct Count {
    int64_t plays = 0;
    WallClockTime last_play = 0;
  };

 private:
  using CountMap = std::unordered_map<std::string_view, Count>;

  void CountIn(CountMap* counts, std::string_view key, WallClockTime time);
  std::string_view Keep(std::string_view bytes);
  void WriteFigures();
  void WriteMonthChart();
  void WriteTopList(const char* heading, const char* unit, const CountMap& counts);
  void WriteHeatMap();
  void AppendText(std::string_view stored);

  const TitleText& text_;
  OutputBuffer& out_;
  int64_t plays_ = 0;
  WallClockTime first_ = 0;
  WallClockTime last_ = 0;
  CountMap titles_;
  CountMap artists_;
  std::map<int64_t, int64_t> months_;  // year * 12 + month - 1 -> plays
  std::vector<bool> days_;             // local days since 1970 with a play
  int64_t day_count_ = 0;
  int64_t heat_[7][24] = {};                     // Monday first, hour of the local time
  std::vector<std::unique_ptr<char[]>> blocks_;  // the bytes of every key
  size_t block_left_ = 0;
  std::string utf8_;
};

#endif  // PLOG_EXPORT_HTML_REPORT_H_
