// One listen of the history as the formats take it: a play of the play log
// is one, with only its stored title known of what was played; a listen of
// an input that keeps more (a listen log) also carries its artist and title
// as the player gave them, its album, length, time played and player.
#ifndef PLOG_EXPORT_PLAY_H_
#define PLOG_EXPORT_PLAY_H_

#include <cstdint>
#include <string_view>

#include "common/wall_clock_time.h"

struct Play {
  PackedDateTime stamp = 0;      // as stored: the local time to two seconds
  WallClockTime local_time = 0;  // the stamp's local wall-clock time
  int64_t utc_time = 0;          // its Unix time
  // Seconds from this play to what came next in its own input, in that
  // input's order: the next record of its play log (a play or not), or the
  // next listen of its input; -1 for the last. Negative where the clock was
  // set back.
  int64_t seconds_to_next = -1;
  std::string_view stored_title;  // the title's bytes in the OEM code page, 1 to 255
  // The artist and title in UTF-8, whole, where the input kept them; where
  // `text_known` is false only the stored title tells them (SplitTitle).
  bool text_known = false;
  std::string_view artist;  // empty: unknown
  std::string_view title;
  // Known of a listen the recorder followed; empty or -1 where not known.
  std::string_view album;
  int64_t length_ms = -1;  // the track's length
  int64_t played_ms = -1;  // how long it was played, pauses left out
  std::string_view player;
};

// A stored title split at its first " - " into artist and title. A title
// without " - ", or with nothing before or after it, has no artist: the title
// is then the whole text.
struct TitleParts {
  std::string_view artist;  // empty: unknown
  std::string_view title;
};

TitleParts SplitTitle(std::string_view stored_title);

// The artist and title of `play`: in UTF-8 where the input kept them, else
// the stored title split.
TitleParts NamesOf(const Play& play);

#endif  // PLOG_EXPORT_PLAY_H_
