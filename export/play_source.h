// One input of the history as the merge reads it: its plays in UTC order,
// one at a time, each with the time from it to what came next in the input.
#ifndef PLOG_EXPORT_PLAY_SOURCE_H_
#define PLOG_EXPORT_PLAY_SOURCE_H_

#include <cstdint>

#include "common/packed_date_time.h"
#include "export/listen_plays.h"

struct HistoryPlay {
  ListenPlay play;
  // A play-log record's stamp as stored; 0 for a listen, whose stamp is
  // made from its local time.
  PackedDateTime stamp = 0;
  // Seconds from this play to what followed it in its own input: for a
  // play-log record the log's next whole record with a real stamp (the
  // recorder saw the next title), else the input's next play, both in the
  // input's order. -1 for the last; negative where a clock was set back.
  int64_t seconds_to_next = -1;
};

class PlaySource {
 public:
  virtual ~PlaySource() = default;
  // Moves the next play into `*next`, whose texts' storage may be reused;
  // false at the end. A source that fails ends there and keeps why.
  virtual bool Next(HistoryPlay* next) = 0;
};

#endif  // PLOG_EXPORT_PLAY_SOURCE_H_
