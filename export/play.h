// One play of the play log as the formats take it.
#ifndef PLOG_EXPORT_PLAY_H_
#define PLOG_EXPORT_PLAY_H_

#include <cstdint>
#include <string_view>

#include "export/wall_clock_time.h"

struct Play {
  PackedDateTime stamp = 0;      // as stored
  WallClockTime local_time = 0;  // the stamp's local wall-clock time
  int64_t utc_time = 0;          // its Unix time
  // Seconds from this play's stamp to the next record's; -1 for the last
  // record of the log. May be negative when the clock was set back.
  int64_t seconds_to_next = -1;
  std::string_view stored_title;  // the title's bytes in the OEM code page, 1 to 255
  // What only some inputs know: the album in UTF-8 (empty: unknown) and how
  // long the track was played in milliseconds, pauses excluded (-1: unknown).
  std::string_view album;
  int64_t played_ms = -1;
};

// A stored title split at its first " - " into artist and title. A title
// without " - ", or with nothing before or after it, has no artist: the title
// is then the whole text.
struct TitleParts {
  std::string_view artist;  // empty: unknown
  std::string_view title;
};

TitleParts SplitTitle(std::string_view stored_title);

#endif  // PLOG_EXPORT_PLAY_H_
