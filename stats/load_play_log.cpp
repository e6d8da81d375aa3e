/*
 * Turns log records into counted plays in one loop: a record with a title whose stamp passes the
 * day window goes to the table, and the walk's final status picks the outcome.
 */
#include "stats/load_play_log.h"

#include "common/play_log.h"
#include "common/record_walk.h"
#include "common/stream_status.h"
#include "stats/day_window.h"

LoadOutcome LoadPlayLog(RecordWalk& walk, ThemeTable& table, int32_t days, Clock& clock) {
  const int32_t today = TodayDayNumber(clock);
  // Wraps like the signed 32-bit arithmetic it stands for.
  const int32_t first_day =
      static_cast<int32_t>(static_cast<uint32_t>(today) - static_cast<uint32_t>(days));
  const DayWindow window(first_day);
  PlayRecord record;
  while (walk.Next(&record)) {
    if (!NamesAPlay(record.title)) continue;
    if (window.Holds(record.stamp)) table.AddPlay(record.title, record.stamp);
  }
  // Read before Close, so the outcome tells how the reading ended.
  bool refused = walk.status() == StreamStatus::AccessFailed;
  walk.Close();
  return refused ? LoadOutcome::ReadRefused : LoadOutcome::Complete;
}
