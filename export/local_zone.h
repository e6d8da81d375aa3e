// The local time zone's rules, as the system knows them for every date: the
// offset of local time from UTC at a moment.
//
// Linux: the C library with the TZ database (localtime_r, TZ in force).
// Windows: the system's zone with its dynamic daylight rules, those of each
// year applied in turn (GetDynamicTimeZoneInformation,
// GetTimeZoneInformationForYear, SystemTimeToTzSpecificLocalTime).
#ifndef PLOG_EXPORT_LOCAL_ZONE_H_
#define PLOG_EXPORT_LOCAL_ZONE_H_

#include <cstdint>

class LocalZone {
 public:
  virtual ~LocalZone() = default;
  // Seconds to add to the Unix time `utc` to give the local wall-clock time
  // then (3600 for CET, -14400 for EDT).
  virtual int32_t OffsetAt(int64_t utc) = 0;
};

LocalZone& PlatformLocalZone();  // defined in local_zone_posix.cpp or local_zone_win32.cpp

#endif  // PLOG_EXPORT_LOCAL_ZONE_H_
