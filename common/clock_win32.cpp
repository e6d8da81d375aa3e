/*
 * Reads the Windows clock as local calendar fields or as UTC milliseconds with an offset. UtcNow
 * derives both of its values from a single FILETIME, so the offset belongs to the very moment
 * reported. PlatformClock hands every caller the same object.
 */
#include <windows.h>

#include "common/clock.h"

namespace {

// 100-nanosecond units from 1601 to 1970.
constexpr int64_t kUnixEpochFileTime = 116444736000000000LL;

int64_t FileTimeUnits(const FILETIME& time) {
  ULARGE_INTEGER units;
  units.LowPart = time.dwLowDateTime;
  units.HighPart = time.dwHighDateTime;
  return static_cast<int64_t>(units.QuadPart);
}

class Win32Clock : public Clock {
 public:
  DateTimeParts Now() override {
    SYSTEMTIME local;
    GetLocalTime(&local);
    DateTimeParts parts;
    parts.year = local.wYear;
    parts.month = local.wMonth;
    parts.day = local.wDay;
    parts.hour = local.wHour;
    parts.minute = local.wMinute;
    parts.second = local.wSecond;
    return parts;
  }

  ListenTime UtcNow() override {
    FILETIME utc_file_time;
    GetSystemTimeAsFileTime(&utc_file_time);
    ListenTime time;
    const int64_t utc = FileTimeUnits(utc_file_time);
    // A millisecond holds 10000 units of 100 nanoseconds.
    time.utc_ms = (utc - kUnixEpochFileTime) / 10000;
    // The zone's rule for this very moment, daylight saving included.
    SYSTEMTIME utc_parts, local_parts;
    FILETIME local_file_time;
    // When any of the three conversions fails, the offset keeps its initial value and the UTC time
    // still stands.
    if (FileTimeToSystemTime(&utc_file_time, &utc_parts) &&
        SystemTimeToTzSpecificLocalTime(nullptr, &utc_parts, &local_parts) &&
        SystemTimeToFileTime(&local_parts, &local_file_time)) {
      // In whole minutes: the local time has lost the units below a millisecond.
      const int64_t local_minutes = FileTimeUnits(local_file_time) / 600000000;
      // Divide before subtracting: local 14:00:30.123 less UTC 12:00:30.1239 falls just short of
      // 120 minutes and would be cut to 119.
      const int64_t utc_minutes = utc / 600000000;
      time.offset_minutes = static_cast<int32_t>(local_minutes - utc_minutes);
    }
    return time;
  }
};

}  // namespace

Clock& PlatformClock() {
  static Win32Clock clock;
  return clock;
}
