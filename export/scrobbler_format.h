// The .scrobbler.log format (AUDIOSCROBBLER/1.1) that scrobbler-log uploaders
// read, in UTF-8 with LF line ends: three header lines, then one line per play
// of eight tab-separated fields: artist, album, title, track number (empty),
// duration in seconds, rating, the UTC Unix time of the start, MusicBrainz id
// (empty).
//
// The artist and title are the input's own where it kept them, else the
// stored title's split; the album is empty where not known. The duration is
// the track's length in whole seconds (cut down) where known; otherwise the
// time to what came next in its input (Play::seconds_to_next) when that is
// at most 30 minutes, else 0
// (unknown). The rating is "S" for a listen the services count as skipped
// (ServicesCountAsSkipped), "L" for every other. Tabs and line ends inside a
// field become blanks (CR LF one blank). An unknown artist is written
// "[unknown]", with the whole text as the title.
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
  // `text` as a field, its tabs and line ends blanked: stored bytes, or
  // UTF-8 that an input kept.
  void AppendField(std::string_view text, bool utf8, std::string* out);

  const TitleText& text_;
  OutputBuffer& out_;
  std::string field_;
};

#endif  // PLOG_EXPORT_SCROBBLER_FORMAT_H_
