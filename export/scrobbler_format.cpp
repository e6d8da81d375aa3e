/*
 * Writes the header lines and then one tab-separated line per play straight into the output
 * buffer's text. Begin has to run before the first Add, since the header leads the log. Add
 * appends a whole line before it calls Written.
 */
#include "export/scrobbler_format.h"

#include "common/version.h"
#include "export/service_limits.h"

void ScrobblerFormat::Begin() {
  out_.Append(kOpening);
  out_.Append("#TZ/UTC\n#CLIENT/plog " PLOG_VERSION "\n");
}

// Blanks are put in after the conversion to UTF-8, so they also cover tabs and line ends that the
// conversion yields.
void ScrobblerFormat::AppendField(std::string_view text, bool utf8, std::string* out) {
  field_.clear();
  utf8 ? text_.AppendText(text, &field_) : text_.AppendUtf8(text, &field_);
  for (size_t i = 0; i < field_.size(); ++i) {
    char c = field_[i];
    if (c == '\r' && i + 1 < field_.size() && field_[i + 1] == '\n') continue;
    out->push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
  }
}

void ScrobblerFormat::Add(const Play& play) {
  std::string& line = out_.text();
  TitleParts parts = NamesOf(play);
  if (parts.artist.empty()) {
    line.append("[unknown]");
  } else {
    AppendField(parts.artist, play.text_known, &line);
  }
  line.push_back('\t');
  AppendField(play.album, true, &line);
  line.push_back('\t');
  AppendField(parts.title, play.text_known, &line);
  line.append("\t\t");
  int64_t gap = play.seconds_to_next;
  int64_t duration = gap >= 0 && gap <= kLongestDuration ? gap : 0;
  // A known length replaces the gap: 215900 ms gives 215, whatever came next.
  if (play.length_ms > 0) duration = play.length_ms / 1000;  // a stream's 0 tells none
  line.append(std::to_string(duration));
  line.append(ServicesCountAsSkipped(play.played_ms, play.length_ms) ? "\tS\t" : "\tL\t");
  line.append(std::to_string(play.utc_time));
  line.append("\t\n");
  out_.Written();
}
