// The page of charts: one self-contained HTML file, made to be opened from
// disk with nothing fetched (inline CSS and SVG, no script, no font from
// elsewhere). It follows the system's light or dark scheme and reads on a
// phone's width.
//
// It shows the headline figures (plays, distinct titles, distinct artists,
// first and last play, days with plays), plays per month as a bar chart, the
// top 25 titles and the top 25 artists with their counts as bars, and plays by
// weekday and hour as a heat map. Memory: one counter per distinct title and
// per distinct artist, whatever the log's length.
#ifndef PLOG_EXPORT_HTML_REPORT_H_
#define PLOG_EXPORT_HTML_REPORT_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_format.h"
#include "export/play_counts.h"

class HtmlReport : public ExportFormat {
 public:
  static constexpr size_t kTopRows = 25;
  // What every page begins with: its head up to the generator's name.
  static const std::string_view kOpening;

  HtmlReport(const TitleText& text, OutputBuffer& out) : text_(text), out_(out) {}

  void Add(const Play& play) override;
  void End() override;

 private:
  void WriteFigures();
  void WriteMonthChart();
  void WriteTopList(const char* heading, const PlayCounts& counts);
  void WriteHeatMap();
  void AppendText(std::string_view stored);

  const TitleText& text_;
  OutputBuffer& out_;
  int64_t plays_ = 0;
  WallClockTime first_ = 0;
  WallClockTime last_ = 0;
  PlayCounts titles_;
  PlayCounts artists_;
  std::map<int64_t, int64_t> months_;  // year * 12 + month - 1 -> plays
  std::vector<bool> days_;             // local days since 1970 with a play
  int64_t day_count_ = 0;
  int64_t heat_[7][24] = {};  // Monday first, hour of the local time
  std::string utf8_;
};

#endif  // PLOG_EXPORT_HTML_REPORT_H_
