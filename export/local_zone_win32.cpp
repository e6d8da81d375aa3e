/*
 * Finds the offset by turning the moment into local time under the rules of its year and
 * subtracting the two. The zone is read once, when the shared object is made; the rules of the
 * last year asked for are kept between calls. Where the system fails at a step, the offset is 0,
 * as for UTC.
 */
#include <windows.h>

#include "export/local_zone.h"

namespace {

// 100-nanosecond steps from 1601-01-01, where FILETIME counts from, to 1970.
constexpr int64_t kUnixEpochSteps = 116444736000000000LL;
constexpr int64_t kStepsPerSecond = 10000000;

// The high half is widened to 64 bits before the shift, which would otherwise push it out of its
// 32 bits.
int64_t Steps(const FILETIME& time) {
  return static_cast<int64_t>(static_cast<uint64_t>(time.dwHighDateTime) << 32 |
                              time.dwLowDateTime);
}

class Win32LocalZone : public LocalZone {
 public:
  // The result also tells whether daylight time is in force now, which says nothing of other
  // dates, so only failure matters here.
  Win32LocalZone() { known_ = GetDynamicTimeZoneInformation(&zone_) != TIME_ZONE_ID_INVALID; }

  int32_t OffsetAt(int64_t utc) override {
    if (!known_) return 0;
    int64_t steps = utc * kStepsPerSecond + kUnixEpochSteps;
    // The first cast keeps the low 32 bits, the shift gives the high ones: the reverse of Steps.
    FILETIME utc_file = {static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
    SYSTEMTIME utc_parts, local_parts;
    FILETIME local_file;
    // The order matters: the year, a UTC one, comes from the first call and picks the rules that
    // the third applies.
    if (!FileTimeToSystemTime(&utc_file, &utc_parts) || !RulesOf(utc_parts.wYear) ||
        !SystemTimeToTzSpecificLocalTime(&year_rules_, &utc_parts, &local_parts) ||
        !SystemTimeToFileTime(&local_parts, &local_file)) {
      return 0;
    }
    // SystemTimeToFileTime takes the local parts as if they were UTC, so the difference is the
    // offset: four hours behind gives -144000000000 steps, or -14400 seconds. Both times are whole
    // seconds, so the division drops nothing.
    return static_cast<int32_t>((Steps(local_file) - steps) / kStepsPerSecond);
  }

 private:
  // The dynamic rules give each year its own daylight dates. The rules of
  // one year, applied, are what SystemTimeToTzSpecificLocalTimeEx applies
  // (which Wine lacks).
  bool RulesOf(WORD year) {
    // Moments in time order ask the system once a year of theirs. A failure is remembered too, so
    // it is not asked again until the year changes.
    if (year != rules_year_) {
      rules_known_ = GetTimeZoneInformationForYear(year, &zone_, &year_rules_) != 0;
      rules_year_ = year;
    }
    return rules_known_;
  }

  DYNAMIC_TIME_ZONE_INFORMATION zone_ = {};
  bool known_ = false;
  TIME_ZONE_INFORMATION year_rules_ = {};
  // No SYSTEMTIME from a FILETIME has year 0, as they start at 1601, so the first call always
  // loads rules.
  WORD rules_year_ = 0;
  bool rules_known_ = false;
};

}  // namespace

LocalZone& PlatformLocalZone() {
  static Win32LocalZone zone;
  return zone;
}
