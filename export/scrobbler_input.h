// A .scrobbler.log (AUDIOSCROBBLER/1.1), the log that portable players keep
// for the scrobbler-log uploaders, as an input of the history.
//
// It starts with its header lines, each beginning with '#':
//
//   #AUDIOSCROBBLER/1.1
//   #TZ/UTC            (or #TZ/UNKNOWN: the times are the device's local
//                       wall-clock time, read as local time of this run's zone)
//   #CLIENT/Rockbox sansae200 $Revision$
//
// and then holds one entry a line, its fields separated by tabs: artist,
// album, title, track number, duration in seconds, rating (`L` listened, `S`
// skipped), the Unix time of the start and the MusicBrainz track id, which
// may be left out. A log without a #TZ line has local times.
//
// Each entry is a listen whose artist, title and album are its fields made
// valid UTF-8 (a byte that starts no character becomes U+FFFD); an artist
// "[unknown]", as plogx writes one, or an empty one is no artist. Its length
// is the duration where that is above 0; an `S` entry was played 0 ms (the
// services' rule counts it skipped), an `L` one for a time not known. A line
// with fewer than 7 or more than 8 fields, no title or a time that is no
// number of seconds from 1970 to 9999 is damaged: skipped and counted.
#ifndef PLOG_EXPORT_SCROBBLER_INPUT_H_
#define PLOG_EXPORT_SCROBBLER_INPUT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/input_pieces.h"
#include "export/listen_plays.h"
#include "export/stored_plays.h"
#include "export/utc_resolver.h"

// Whether the file whose first bytes are `head` is a scrobbler log: its
// whole first line is "#AUDIOSCROBBLER/1." and a minor version's digits (a
// CR before the LF allowed).
bool BeginsAsScrobblerLog(std::string_view head);

struct ScrobblerEntry {
  std::string artist;  // empty: unknown
  std::string album;
  std::string title;
  int64_t length_ms = -1;
  bool skipped = false;
  int64_t time = 0;  // as written: UTC, or local wall-clock time
};

// One entry line, without its line end; false where it is damaged.
bool ParseScrobblerLine(std::string_view line, ScrobblerEntry* entry);

// Reads each entry of the scrobbler log of `pieces`, opened with
// PieceCut::Lines, in the log's order into `*plays`; adds the damaged lines
// to `*damaged`. `resolver` gives the zone's local times.
void ReadScrobblerLog(InputPieces& pieces, const CodePageEncoder& encoder, UtcResolver& resolver,
                      StoredPlays* plays, int64_t* damaged);

#endif  // PLOG_EXPORT_SCROBBLER_INPUT_H_
