// LoadPlayLog: the one pass of plogds over the play log. Reads every record in
// file order and counts in the table each play whose date lies in the day
// window: on or after today minus `days`, with no upper end, so plays dated
// after today count too. Only a play's date decides; the stamp goes to the
// table as read.
//
// The end test is the walk's, which follows the file, so records appended
// while the load runs are read too. A record cut short (the log ends
// inside it, as when the recorder is writing it) is not counted and ends the
// load; so does a read that the file system refuses, which the result tells
// apart. A record with a title of length 0, or of zero bytes only (the fill
// of a mended record), is passed over.
#ifndef PLOG_STATS_LOAD_PLAY_LOG_H_
#define PLOG_STATS_LOAD_PLAY_LOG_H_

#include <cstdint>

#include "common/clock.h"
#include "common/record_walk.h"
#include "stats/theme_table.h"

enum class LoadOutcome {
  Complete,     // read to the end of the log, or to a record cut short
  ReadRefused,  // the file system refused a read, a size query or a seek
};

// `walk` has been opened from the log's start with status Ok; it is closed
// before the return. Today is read from `clock` once. `days` is 0 or more.
LoadOutcome LoadPlayLog(RecordWalk& walk, ThemeTable& table, int32_t days, Clock& clock);

#endif  // PLOG_STATS_LOAD_PLAY_LOG_H_
