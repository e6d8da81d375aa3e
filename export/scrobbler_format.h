// The .scrobbler.log format (AUDIOSCROBBLER/1.1) that scrobbler-log uploaders
// read, in UTF-8 with LF line ends: three header lines, then one line per play
// of eight tab-separated fields: artist, album (empty), title, track number
// (empty), duration in seconds, rating "L", the UTC Unix time of the start,
// MusicBrainz id (empty).
//
// The duration is the time to the next record when that is at most 30
// minutes, otherwise 0 (unknown). Tabs and line ends inside a title become
// blanks (CR LF one blank). An unknown artist is written "[unknown]", with the
// whole text as the title.
#ifndef PLOG_EXPORT_SCROBBLER_FORMAT_H_
#define PLOG_EXPORT_SCROBBLER_FORMAT_H_

#include <string>
#include <string_view>

#include "export/export_format.h"

class ScrobblerFormat : public ExportFormat {
 public:
  static constexpr int64_t kLongestDuration = 30 * 60;
  // The first header line, which every export of this format begins with.
  static constexpr std::string_view kOpening = "#AUDIOSCROBBLER/1.1\n";

  ScrobblerFormat(const TitleText& text, OutputBuffer& out) : text_(text), out_(out) {}

  void Begin() override;
  void Add(const Play& play) override;

 private:
  void AppendField(std::string_view stored, std::string* out);

  const TitleText& text_;
  OutputBuffer& out_;
  std::string field_;
};

#endif  // PLOG_EXPORT_SCROBBLER_FORMAT_H_
