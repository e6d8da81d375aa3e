#include "export/html_report.h"

#include <algorithm>
#include <cstring>

#include "common/version.h"

namespace {

constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<meta name="generator" content="plogx )" PLOG_VERSION R"(">
<title>Play history</title>
<style>
:root { color-scheme: light dark; --fg: #1d1f24; --muted: #5b6170; --bg: #ffffff;
  --card: #f1f3f7; --grid: #d5d9e2; --bar: #2f6fdb; --heat: 47, 111, 219; }
@media (prefers-color-scheme: dark) {
  :root { --fg: #e6e8ee; --muted: #a0a6b4; --bg: #16181d; --card: #22252c; --grid: #3a3f4a;
    --bar: #6ea2ff; --heat: 110, 162, 255; }
}
* { box-sizing: border-box; }
body { margin: 0; background: var(--bg); color: var(--fg);
  font: 16px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", sans-serif; }
main { max-width: 980px; margin: 0 auto; padding: 16px; }
h1 { font-size: 1.6em; margin: 0.2em 0 0.6em; }
h2 { font-size: 1.2em; margin: 1.6em 0 0.5em; }
.figures { display: grid; grid-template-columns: repeat(auto-fit, minmax(150px, 1fr)); gap: 8px;
  margin: 0; }
.figures div { background: var(--card); border-radius: 8px; padding: 10px 12px; }
.figures dt { color: var(--muted); font-size: 0.85em; }
.figures dd { margin: 0; font-size: 1.35em; font-weight: 600; }
.figures dd span { white-space: nowrap; }
svg { display: block; width: 100%; height: auto; }
svg text { fill: var(--muted); font-size: 12px; font-family: inherit; }
@media (max-width: 600px) { svg text { font-size: 19px; } }
svg .axis { stroke: var(--muted); }
svg .grid { stroke: var(--grid); }
svg .bar { fill: var(--bar); }
.columns { display: grid; grid-template-columns: repeat(auto-fit, minmax(320px, 1fr));
  column-gap: 24px; }
table.top { width: 100%; border-collapse: collapse; table-layout: fixed; }
table.top td { padding: 3px 4px; vertical-align: top; }
table.top td.rank { width: 2.2em; color: var(--muted); text-align: right; }
table.top td.name { overflow-wrap: anywhere; }
table.top td.count { width: 4.5em; text-align: right; font-variant-numeric: tabular-nums; }
table.top td.bar { width: 30%; }
table.top td.bar span { display: block; height: 0.8em; margin-top: 0.35em; border-radius: 2px;
  background: var(--bar); min-width: 2px; }
.heat rect.cell { fill: rgb(var(--heat)); }
.none { color: var(--muted); }
footer { color: var(--muted); font-size: 0.85em; margin-top: 2em; }
</style>
</head>
<body>
<main>
)";

constexpr char kWeekdays[7][4] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1234567 as "1,234,567".
std::string Grouped(int64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (size_t i = first; i < digits.size(); i += 3) {
    out.push_back(',');
    out.append(digits, i, 3);
  }
  return out;
}

std::string ShownTime(WallClockTime time) {
  std::string text;
  AppendIsoTime(time, &text);
  // Date and time each kept on one line.
  return "<span>" + text.substr(0, 10) + "</span> <span>" + text.substr(11, 5) + "</span>";
}

// A round step for an axis from 0 to `top`, about five lines.
int64_t AxisStep(int64_t top) {
  int64_t step = 1;
  while (step * 5 < top) {
    if (step * 2 * 5 >= top) return step * 2;
    if (step * 5 * 5 >= top) return step * 5;
    step *= 10;
  }
  return step;
}

void AppendEscaped(std::string_view utf8, std::string* out) {
  for (char c : utf8) {
    switch (c) {
      case '&': out->append("&amp;"); break;
      case '<': out->append("&lt;"); break;
      case '>': out->append("&gt;"); break;
      case '"': out->append("&quot;"); break;
      case '\'': out->append("&#39;"); break;
      default:
        // Control characters would make the page invalid; a blank shows them.
        out->push_back(static_cast<uint8_t>(c) < 0x20 || c == 0x7F ? ' ' : c);
    }
  }
}

// The opening ends after the generator's name, before the version: a page of
// another version is an export of plogx too.
constexpr std::string_view kGenerator = "content=\"plogx ";
static_assert(std::string_view(kHead).find(kGenerator) != std::string_view::npos);

}  // namespace

const std::string_view HtmlReport::kOpening = [] {
  std::string_view head(kHead);
  return head.substr(0, head.find(kGenerator) + kGenerator.size());
}();

void HtmlReport::Add(const Play& play) {
  WallClockTime time = play.local_time;
  if (plays_ == 0 || time < first_) first_ = time;
  if (plays_ == 0 || time > last_) last_ = time;
  ++plays_;
  titles_.Count(play.stored_title, play.stamp);
  TitleParts parts = SplitTitle(play.stored_title);
  if (!parts.artist.empty()) artists_.Count(parts.artist, play.stamp);
  DateTimeParts civil = CivilFromTime(time);
  ++months_[int64_t{civil.year} * 12 + civil.month - 1];
  int64_t day = time / kSecondsPerDay;  // stamps begin in 1980, so never negative
  if (static_cast<size_t>(day) >= days_.size()) days_.resize(static_cast<size_t>(day) + 4096);
  if (!days_[static_cast<size_t>(day)]) {
    days_[static_cast<size_t>(day)] = true;
    ++day_count_;
  }
  ++heat_[WeekdayOf(time)][civil.hour];
}

void HtmlReport::AppendText(std::string_view stored) {
  utf8_.clear();
  text_.AppendUtf8(stored, &utf8_);
  AppendEscaped(utf8_, &out_.text());
}

void HtmlReport::WriteFigures() {
  std::string& page = out_.text();
  page.append("<h1>Play history</h1>\n<dl class=\"figures\">\n");
  auto figure = [&page](const char* name, const std::string& value) {
    page.append("<div><dt>").append(name).append("</dt><dd>").append(value).append("</dd></div>\n");
  };
  figure("Plays", Grouped(plays_));
  figure("Distinct titles", Grouped(static_cast<int64_t>(titles_.size())));
  figure("Distinct artists", Grouped(static_cast<int64_t>(artists_.size())));
  figure("First play", plays_ > 0 ? ShownTime(first_) : "none");
  figure("Last play", plays_ > 0 ? ShownTime(last_) : "none");
  figure("Days with plays", Grouped(day_count_));
  page.append("</dl>\n");
}

void HtmlReport::WriteMonthChart() {
  std::string& svg = out_.text();
  svg.append("<h2>Plays per month</h2>\n");
  int64_t first = months_.begin()->first, last = months_.rbegin()->first;
  int64_t count = last - first + 1, top = 0;
  for (const auto& [month, plays] : months_) top = std::max(top, plays);
  const int width = 720, height = 290, left = 64, right = 8, upper = 12, lower = 64;
  const double plot_width = width - left - right, plot_height = height - upper - lower;
  int64_t step = AxisStep(top);
  int64_t axis_top = (top + step - 1) / step * step;
  svg.append("<svg viewBox=\"0 0 720 290\" role=\"img\" aria-label=\"Plays per month\">\n");
  char piece[256];
  for (int64_t value = 0; value <= axis_top; value += step) {
    double y = upper + plot_height - plot_height * static_cast<double>(value) / axis_top;
    snprintf(piece, sizeof(piece),
             "<line class=\"grid\" x1=\"%d\" x2=\"%d\" y1=\"%.1f\" y2=\"%.1f\"/>"
             "<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\">%s</text>\n",
             left, width - right, y, y, left - 6, y + 4, Grouped(value).c_str());
    svg.append(piece);
  }
  // A few months keep bars of a usual width, from the left.
  double slot = std::min(plot_width / static_cast<double>(count), 60.0);
  // Month names while they fit a phone's width (each one, or each third),
  // else the years alone.
  int64_t label_step = count <= 12 ? 1 : count <= 24 ? 3 : 0;
  bool every_month = label_step > 0;
  for (int64_t i = 0; i < count; ++i) {
    auto found = months_.find(first + i);
    int64_t plays = found == months_.end() ? 0 : found->second;
    double x = left + slot * static_cast<double>(i);
    double bar_height = plot_height * static_cast<double>(plays) / axis_top;
    int year = static_cast<int>((first + i) / 12), month = static_cast<int>((first + i) % 12);
    if (plays > 0) {
      snprintf(piece, sizeof(piece),
               "<rect class=\"bar\" x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\">"
               "<title>%s %d: %s plays</title></rect>\n",
               x + slot * 0.1, upper + plot_height - bar_height, slot * 0.8, bar_height,
               kMonths[month], year, Grouped(plays).c_str());
      svg.append(piece);
    }
    if (every_month && month % label_step == 0) {
      snprintf(piece, sizeof(piece), "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%s</text>\n",
               x + slot / 2, height - lower + 20, kMonths[month]);
      svg.append(piece);
    }
    if ((month == 0 && (count <= 180 || year % 5 == 0)) || i == 0) {
      snprintf(piece, sizeof(piece), "<text x=\"%.1f\" y=\"%d\" text-anchor=\"%s\">%d</text>\n",
               every_month ? x + slot / 2 : x, height - lower + (every_month ? 40 : 20),
               every_month ? "middle" : "start", year);
      svg.append(piece);
    }
  }
  snprintf(piece, sizeof(piece),
           "<line class=\"axis\" x1=\"%d\" x2=\"%d\" y1=\"%d\" y2=\"%d\"/>"
           "<line class=\"axis\" x1=\"%d\" x2=\"%d\" y1=\"%d\" y2=\"%d\"/>\n",
           left, width - right, height - lower, height - lower, left, left, upper, height - lower);
  svg.append(piece);
  svg.append(
      "<text x=\"14\" y=\"120\" text-anchor=\"middle\" transform=\"rotate(-90 14 120)\">"
      "plays</text>\n<text x=\"392\" y=\"284\" text-anchor=\"middle\">month</text>\n</svg>\n");
  out_.Written();
}

void HtmlReport::WriteTopList(const char* heading, const PlayCounts& counts) {
  std::vector<const ThemeItem*> rows = counts.Top(kTopRows);
  size_t shown = rows.size();
  std::string& page = out_.text();
  page.append("<section>\n<h2>").append(heading).append("</h2>\n");
  if (shown == 0) {
    page.append("<p class=\"none\">None in this period.</p>\n</section>\n");
    return;
  }
  page.append("<table class=\"top\">\n");
  int64_t most = rows[0]->hits();
  char piece[128];
  for (size_t i = 0; i < shown; ++i) {
    snprintf(piece, sizeof(piece), "<tr><td class=\"rank\">%zu</td><td class=\"name\">", i + 1);
    page.append(piece);
    AppendText(rows[i]->title());
    int64_t plays = rows[i]->hits();
    snprintf(piece, sizeof(piece),
             "</td><td class=\"count\">%s</td><td class=\"bar\"><span style=\"width:%.1f%%\" "
             "title=\"%s %s\"></span></td></tr>\n",
             Grouped(plays).c_str(), 100.0 * static_cast<double>(plays) / static_cast<double>(most),
             Grouped(plays).c_str(), "plays");
    page.append(piece);
    out_.Written();
  }
  page.append("</table>\n</section>\n");
}

void HtmlReport::WriteHeatMap() {
  std::string& svg = out_.text();
  svg.append("<h2>Plays by weekday and hour</h2>\n");
  int64_t most = 1;
  for (const auto& day : heat_) {
    for (int64_t plays : day) most = std::max(most, plays);
  }
  const int left = 48, upper = 8, cell = 27;
  svg.append(
      "<svg class=\"heat\" viewBox=\"0 0 712 252\" role=\"img\" "
      "aria-label=\"Plays by weekday and hour\">\n");
  char piece[256];
  for (int day = 0; day < 7; ++day) {
    snprintf(piece, sizeof(piece), "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">%s</text>\n",
             left - 6, upper + day * cell + 18, kWeekdays[day]);
    svg.append(piece);
    for (int hour = 0; hour < 24; ++hour) {
      int64_t plays = heat_[day][hour];
      // A faint square marks an hour without plays, so the grid stays visible.
      double shade = plays == 0 ? 0.06 : 0.18 + 0.82 * static_cast<double>(plays) / most;
      snprintf(piece, sizeof(piece),
               "<rect class=\"cell\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"3\" "
               "fill-opacity=\"%.3f\"><title>%s %02d:00: %s plays</title></rect>\n",
               left + hour * cell + 1, upper + day * cell + 1, cell - 2, cell - 2, shade,
               kWeekdays[day], hour, Grouped(plays).c_str());
      svg.append(piece);
    }
    out_.Written();
  }
  for (int hour = 0; hour < 24; hour += 3) {
    snprintf(piece, sizeof(piece), "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">%02d</text>\n",
             left + hour * cell + cell / 2, upper + 7 * cell + 20, hour);
    svg.append(piece);
  }
  svg.append("<text x=\"372\" y=\"244\" text-anchor=\"middle\">hour of the day</text>\n</svg>\n");
}

void HtmlReport::End() {
  out_.Append(kHead);
  WriteFigures();
  if (plays_ == 0) {
    out_.Append("<p class=\"none\">No plays in this period.</p>\n");
  } else {
    WriteMonthChart();
    out_.Append("<div class=\"columns\">\n");
    WriteTopList("Top 25 titles", titles_);
    WriteTopList("Top 25 artists", artists_);
    out_.Append("</div>\n");
    WriteHeatMap();
  }
  out_.Append(
      "<footer>Made by plogx from the play log; times are local.</footer>\n"
      "</main>\n</body>\n</html>\n");
}
