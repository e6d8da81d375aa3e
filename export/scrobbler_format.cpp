#include "export/scrobbler_format.h"

#include "common/version.h"

void ScrobblerFormat::Begin() {
  out_.Append(kOpening);
  out_.Append("#TZ/UTC\n#CLIENT/plog " PLOG_VERSION "\n");
}

void ScrobblerFormat::AppendField(std::string_view stored, std::string* out) {
  field_.clear();
  text_.AppendUtf8(stored, &field_);
  for (size_t i = 0; i < field_.size(); ++i) {
    char c = field_[i];
    if (c == '\r' && i + 1 < field_.size() && field_[i + 1] == '\n') continue;
    out->push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
  }
}

void ScrobblerFormat::Add(const Play& play) {
  std::string& line = out_.text();
  TitleParts parts = SplitTitle(play.stored_title);
  if (parts.artist.empty()) {
    line.append("[unknown]");
  } else {
    AppendField(parts.artist, &line);
  }
  line.append("\t\t");
  AppendField(parts.title, &line);
  line.append("\t\t");
  int64_t gap = play.seconds_to_next;
  line.append(std::to_string(gap >= 0 && gap <= kLongestDuration ? gap : 0));
  line.append("\tL\t");
  line.append(std::to_string(play.utc_time));
  line.append("\t\n");
  out_.Written();
}
