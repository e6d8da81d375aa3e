// Several inputs as one history: their plays merged by UTC time, each listen
// once.
//
// The merge is stable: plays of equal times keep the order of their inputs.
// Two plays of two different inputs are one listen when
//   - one is a play-log record and the other a listen-log listen with the
//     same stored title, their local times less than 3 seconds apart: the
//     record the recorder wrote for that listen; or
//   - their artist and title are the same (as text where both inputs kept
//     it, a title alone the same as "artist - title"; else as their stored
//     titles split) and they start less than 10 seconds apart (by UTC): the
//     same play reached both inputs.
// The listen kept is the earlier one, with the facts of the input that knows
// most of it: a listen log, then one that keeps the text (a scrobbler log, a
// ListenBrainz export), then a play log.
#ifndef PLOG_EXPORT_MERGED_HISTORY_H_
#define PLOG_EXPORT_MERGED_HISTORY_H_

#include <vector>

#include "export/listen_plays.h"

struct InputPlays {
  bool listen_log = false;
  std::vector<ListenPlay> plays;  // in the input's order
};

// The plays of `inputs`, in the order given, as one history in UTC order.
std::vector<ListenPlay> MergeHistory(std::vector<InputPlays>& inputs);

#endif  // PLOG_EXPORT_MERGED_HISTORY_H_
