// A play's stamp as a count of seconds, and the ISO 8601 text of such a count.
//
// A WallClockTime counts seconds from 1970-01-01 00:00:00 of the same clock
// without any time zone: the local wall-clock time of a stamp, or a UTC moment
// (then it is the Unix time). Both read the same way, so one text serves both.
#ifndef PLOG_COMMON_WALL_CLOCK_TIME_H_
#define PLOG_COMMON_WALL_CLOCK_TIME_H_

#include <cstdint>
#include <optional>
#include <string>

#include "common/packed_date_time.h"

using WallClockTime = int64_t;

constexpr int64_t kSecondsPerDay = 86400;

// The seconds of a stamp whose fields make a real date and time (month 1 to
// 12, a day its month has, hour 0 to 23, minute 0 to 59, second 0 to 59);
// none for a damaged stamp.
std::optional<WallClockTime> StampTime(PackedDateTime stamp);

// Whether the time of day of `parts` is a real one, and its seconds.
inline bool IsRealTime(const DateTimeParts& parts) {
  return parts.hour <= 23 && parts.minute <= 59 && parts.second <= 59;
}
inline int64_t SecondsOfDay(const DateTimeParts& parts) {
  return parts.hour * 3600 + parts.minute * 60 + parts.second;
}

// StampTime for stamps that mostly fall on the date before, as a log's do:
// the date's days are counted once per date. Inline: a walk asks it of every
// record.
class StampTimes {
 public:
  std::optional<WallClockTime> Of(PackedDateTime stamp) {
    DateTimeParts parts = UnpackDateTime(stamp);
    if (stamp >> 16 != date_word_) NewDate(stamp, parts);
    if (!date_is_real_ || !IsRealTime(parts)) return std::nullopt;
    return day_start_ + SecondsOfDay(parts);
  }

 private:
  void NewDate(PackedDateTime stamp, const DateTimeParts& parts);

  uint32_t date_word_ = UINT32_MAX;  // the date half of the stamp before
  bool date_is_real_ = false;
  int64_t day_start_ = 0;
};

// Days since 1970-01-01 of a date, and the date of such a day.
int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day);
DateTimeParts CivilFromTime(WallClockTime time);
// 0 for Monday to 6 for Sunday.
int WeekdayOf(WallClockTime time);

// "2026-12-22T03:09:58" appended to `out`, years 0 to 9999.
void AppendIsoTime(WallClockTime time, std::string* out);
// "2026-12-22" appended to `out`.
void AppendIsoDate(WallClockTime time, std::string* out);

// AppendIsoTime for times that mostly fall on the day before: the date's
// text is made once per day.
class IsoTimeWriter {
 public:
  void Append(WallClockTime time, std::string* out);

 private:
  int64_t day_ = INT64_MIN;
  std::string date_;  // "2026-12-22T"
};

#endif  // PLOG_COMMON_WALL_CLOCK_TIME_H_
