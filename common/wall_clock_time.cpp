/*
 * Converts between calendar dates and counts of days or seconds, and writes such counts as text.
 * The conversions use years that start in March, so that the leap day comes last and one formula
 * gives the month starts. Day counts are rounded down, which keeps moments before 1970 on their
 * own date. StampTimes and IsoTimeWriter hold the last date's result and work it out again only
 * when the date changes.
 */
#include "common/wall_clock_time.h"

namespace {

bool IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int32_t year, int32_t month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsRealDate(const DateTimeParts& p) {
  // The month is checked first, since DaysInMonth uses it as an index.
  return p.month >= 1 && p.month <= 12 && p.day >= 1 && p.day <= DaysInMonth(p.year, p.month);
}

// C++ division cuts toward zero, so 1 is taken off an inexact negative quotient: -1 by 86400 gives
// -1, not 0.
int64_t FloorDivide(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

void AppendDigits(int value, int width, std::string* out) {
  char digits[8];
  // Filled from the last digit back, with leading zeros; width may be at most 8.
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out->append(digits, static_cast<size_t>(width));
}

void AppendDate(const DateTimeParts& p, std::string* out) {
  AppendDigits(p.year, 4, out);
  out->push_back('-');
  AppendDigits(p.month, 2, out);
  out->push_back('-');
  AppendDigits(p.day, 2, out);
}

}  // namespace

std::optional<WallClockTime> StampTime(PackedDateTime stamp) {
  DateTimeParts p = UnpackDateTime(stamp);
  if (!IsRealDate(p) || !IsRealTime(p)) return std::nullopt;
  return DaysFromCivil(p.year, p.month, p.day) * kSecondsPerDay + SecondsOfDay(p);
}

void StampTimes::NewDate(PackedDateTime stamp, const DateTimeParts& parts) {
  // Kept for a false date too, so that later stamps with the same date word are refused without a
  // new check.
  date_word_ = stamp >> 16;
  date_is_real_ = IsRealDate(parts);
  day_start_ =
      date_is_real_ ? DaysFromCivil(parts.year, parts.month, parts.day) * kSecondsPerDay : 0;
}

// The proleptic Gregorian calendar in eras of 400 years, which repeat exactly.
int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day) {
  // January and February count as months 10 and 11 of the year before.
  int64_t y = month <= 2 ? year - 1 : year;
  int64_t era = FloorDivide(y, 400);
  int64_t year_of_era = y - era * 400;
  // The quotient is the days before the month, counted from March: April gives (153 + 2) / 5 = 31.
  int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + day_of_era - 719468;
}

DateTimeParts CivilFromTime(WallClockTime time) {
  int64_t days = FloorDivide(time, kSecondsPerDay);
  int64_t seconds = time - days * kSecondsPerDay;
  int64_t z = days + 719468;
  int64_t era = FloorDivide(z, 146097);
  int64_t day_of_era = z - era * 146097;
  // Takes out the leap days so that 365 divides evenly: day 1460, the first leap day, becomes 1459
  // and stays in year 3.
  int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  int64_t month_index = (5 * day_of_year + 2) / 153;
  DateTimeParts p;
  p.day = static_cast<int32_t>(day_of_year - (153 * month_index + 2) / 5 + 1);
  p.month = static_cast<int32_t>(month_index < 10 ? month_index + 3 : month_index - 9);
  p.year = static_cast<int32_t>(year_of_era + era * 400 + (p.month <= 2 ? 1 : 0));
  p.hour = static_cast<int32_t>(seconds / 3600);
  p.minute = static_cast<int32_t>(seconds / 60 % 60);
  p.second = static_cast<int32_t>(seconds % 60);
  return p;
}

int WeekdayOf(WallClockTime time) {
  // 1970-01-01 was a Thursday.
  int64_t days = FloorDivide(time, kSecondsPerDay);
  // The remainder can be negative before 1970, hence the added 7: day -4 gives -1, then 6, a
  // Sunday.
  return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

void AppendIsoDate(WallClockTime time, std::string* out) { AppendDate(CivilFromTime(time), out); }

void AppendIsoTime(WallClockTime time, std::string* out) {
  DateTimeParts p = CivilFromTime(time);
  AppendDate(p, out);
  out->push_back('T');
  AppendDigits(p.hour, 2, out);
  out->push_back(':');
  AppendDigits(p.minute, 2, out);
  out->push_back(':');
  AppendDigits(p.second, 2, out);
}

void IsoTimeWriter::Append(WallClockTime time, std::string* out) {
  int64_t day = FloorDivide(time, kSecondsPerDay);
  // The first call always gets here, since no time divided by 86400 reaches INT64_MIN.
  if (day != day_) {
    day_ = day;
    date_.clear();
    AppendIsoDate(time, &date_);
    date_.push_back('T');
  }
  int seconds = static_cast<int>(time - day * kSecondsPerDay);
  char clock[8] = {
      static_cast<char>('0' + seconds / 36000),   static_cast<char>('0' + seconds / 3600 % 10), ':',
      static_cast<char>('0' + seconds / 600 % 6), static_cast<char>('0' + seconds / 60 % 10),   ':',
      static_cast<char>('0' + seconds % 60 / 10), static_cast<char>('0' + seconds % 10)};
  out->append(date_);
  out->append(clock, sizeof(clock));
}
