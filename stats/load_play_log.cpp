#include "stats/load_play_log.h"

#include <optional>

#include "common/packed_date_time.h"
#include "common/stream_status.h"

LoadOutcome LoadPlayLog(PlayLogReader& reader, ThemeTable& table, int32_t days, Clock& clock) {
  const int32_t today = TodayDayNumber(clock);
  // Wraps like the signed 32-bit arithmetic it stands for.
  const int32_t first_day =
      static_cast<int32_t>(static_cast<uint32_t>(today) - static_cast<uint32_t>(days));
  for (;;) {
    // Position before Size, in this order: the end test of every record.
    int32_t position = reader.Position();
    if (position == reader.Size()) break;
    PackedDateTime stamp = reader.ReadStamp();
    std::optional<ShortText> title = reader.ReadTitle();
    // A title cut short comes back as zero bytes: it is no play.
    if (!title || reader.status() != StreamStatus::Ok) continue;
    DateTimeParts parts = UnpackDateTime(stamp);
    if (DayNumber(parts.day, parts.month, parts.year) >= first_day) table.AddTheme(*title, stamp);
  }
  bool refused = reader.status() == StreamStatus::AccessFailed;
  reader.Close();
  return refused ? LoadOutcome::ReadRefused : LoadOutcome::Complete;
}
