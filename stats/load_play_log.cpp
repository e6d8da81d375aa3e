#include "stats/load_play_log.h"

#include "common/packed_date_time.h"
#include "common/record_walk.h"
#include "common/stream_status.h"

LoadOutcome LoadPlayLog(PlayLogReader& reader, ThemeTable& table, int32_t days, Clock& clock) {
  const int32_t today = TodayDayNumber(clock);
  // Wraps like the signed 32-bit arithmetic it stands for.
  const int32_t first_day =
      static_cast<int32_t>(static_cast<uint32_t>(today) - static_cast<uint32_t>(days));
  RecordWalk walk(reader);
  PlayRecord record;
  while (walk.Next(&record)) {
    if (record.title.empty()) continue;  // a record without a title is no play
    DateTimeParts parts = UnpackDateTime(record.stamp);
    if (DayNumber(parts.day, parts.month, parts.year) >= first_day) {
      table.AddTheme(ShortText(record.title), record.stamp);
    }
  }
  bool refused = walk.status() == StreamStatus::AccessFailed;
  reader.Close();
  return refused ? LoadOutcome::ReadRefused : LoadOutcome::Complete;
}
