// A ListenBrainz export as an input of the history: JSON Lines of listens,
// one listen object a line (what `--format listenbrainz` writes, and what
// ListenBrainz's own export gives), or one JSON array of them (its older
// export, on one line or pretty-printed).
//
// Of each listen only these fields are read, every other one ignored:
//
//   listened_at                            the Unix time of its start: a
//                                          number, or a string of digits
//   track_metadata.artist_name             "[unknown]" or "" is no artist
//   track_metadata.track_name              needed
//   track_metadata.release_name            the album
//   track_metadata.additional_info.duration_ms, or .duration in seconds
//   track_metadata.additional_info.media_player
//
// A listen that is no JSON object, or has no time from 1970 to 9999 or no
// track name, is damaged: skipped and counted. Any other of these fields of
// the wrong type (a number for the album) is not known.
// The local time is the run's zone's at the UTC moment; the time played is
// not known.
#ifndef PLOG_EXPORT_LISTEN_BRAINZ_INPUT_H_
#define PLOG_EXPORT_LISTEN_BRAINZ_INPUT_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "export/input_pieces.h"
#include "export/listen_plays.h"
#include "export/stored_plays.h"
#include "export/utc_resolver.h"

// Whether `json` is a JSON object that holds a listened_at: how the first
// listen of an export is known.
bool HoldsAListen(std::string_view json);

// The listen of the object `json` into `*play` (its UTC time, texts, length
// and player; no local time or stored title); false where it is damaged.
bool ParseListenBrainzListen(std::string_view json, ListenPlay* play);

// Reads each listen of `pieces`, opened with PieceCut::Lines for JSON Lines
// (empty lines passed over) or PieceCut::ArrayValues for an array, in the
// export's order into `*plays`; adds the damaged ones to `*damaged`.
void ReadListenBrainzExport(InputPieces& pieces, const CodePageEncoder& encoder,
                            UtcResolver& resolver, StoredPlays* plays, int64_t* damaged);

#endif  // PLOG_EXPORT_LISTEN_BRAINZ_INPUT_H_
