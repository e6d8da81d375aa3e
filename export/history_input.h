// One input of the history, whatever it is: each is known by its content,
// never by its name, and read whole into the plays it holds.
//
//   listen log           its first line is the listen log's header
//   scrobbler log        its whole first line is #AUDIOSCROBBLER/1.1 (or
//                        another 1.x), export/scrobbler_input.h
//   ListenBrainz lines   its first line that is not blank is a JSON object
//                        with a listened_at, export/listen_brainz_input.h
//   ListenBrainz array   its first byte that is not blank is '[' and the
//                        array's first value is such an object, or the
//                        whole file is an empty array
//   play log             anything else
//
// A play log's first bytes are a record's stamp, which may be any byte: only
// a whole first line of the other kinds' own (a header, a listen) tells one
// of them. A byte-order mark before the JSON is passed over.
#ifndef PLOG_EXPORT_HISTORY_INPUT_H_
#define PLOG_EXPORT_HISTORY_INPUT_H_

#include <cstdint>
#include <string>

#include "common/file_system.h"
#include "common/stream_status.h"
#include "export/listen_plays.h"
#include "export/local_zone.h"
#include "export/merged_history.h"

enum class InputKind { PlayLog, ListenLog, ScrobblerLog, ListenBrainzLines, ListenBrainzArray };

// The kind of the existing file `name` into `*kind`; the system's refusal
// where it cannot be read.
IoResult KnowInput(FileSystem& files, const std::string& name, InputKind* kind);

// How the run's lines name an input of `kind`: "play log", "listen log",
// "scrobbler log", "ListenBrainz export".
const char* InputKindName(InputKind kind);

struct InputRead {
  // Ok: read to its end (a last line cut short ends it quietly); OpenFailed:
  // it could not be opened; AccessFailed: the system refused a read.
  StreamStatus status = StreamStatus::Ok;
  uint32_t error_code = 0;
  // Lines (of an array, listens) skipped as damaged.
  int64_t damaged = 0;
};

// Every listen of the input `name`, which KnowInput found of `kind`, into
// `*input`, in the input's order, with their stored titles by `encoder` and,
// where only local times are given, their UTC times by `zone`'s rules. A play
// log is not read here: it may be of any size, and PlayLogSource streams it
// (export/play_log_source.h).
InputRead ReadHistoryInput(FileSystem& files, const std::string& name, InputKind kind,
                           const CodePageEncoder& encoder, LocalZone& zone, InputPlays* input);

#endif  // PLOG_EXPORT_HISTORY_INPUT_H_
