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
