/*
 * Narrows readings of the Clock it is given to a date or a time of day, leaving the other fields
 * as DateTimeParts initialises them, and builds the day number and the packed stamp out of those
 * narrowed readings.
 */
#include "common/clock.h"

DateTimeParts ReadLocalDate(Clock& clock) {
  DateTimeParts now = clock.Now();
  DateTimeParts date;
  date.year = now.year;
  date.month = now.month;
  date.day = now.day;
  return date;
}

DateTimeParts ReadLocalTime(Clock& clock) {
  DateTimeParts now = clock.Now();
  DateTimeParts time;
  time.hour = now.hour;
  time.minute = now.minute;
  time.second = now.second;
  return time;
}

int32_t TodayDayNumber(Clock& clock) {
  DateTimeParts date = ReadLocalDate(clock);
  return DayNumber(date.day, date.month, date.year);
}

PackedDateTime ReadLocalStamp(Clock& clock) {
  DateTimeParts stamp = ReadLocalDate(clock);
  DateTimeParts time = ReadLocalTime(clock);
  stamp.hour = time.hour;
  stamp.minute = time.minute;
  stamp.second = time.second;
  return PackDateTime(stamp);
}
