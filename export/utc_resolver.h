// The UTC moment of a local wall-clock time, and the local time of a UTC
// moment, by the rules of a LocalZone.
//
// A local time that occurs twice (the hour the clocks go back) takes its
// earlier reading unless that would put the play before the previous one; a
// local time in the gap (the clocks go forward) moves forward by the gap, as
// a clock that had not been set forward would read on. Days without a change
// of offset are remembered, so a run asks the zone about twice per day of the
// log, not per play.
#ifndef PLOG_EXPORT_UTC_RESOLVER_H_
#define PLOG_EXPORT_UTC_RESOLVER_H_

#include <cstdint>
#include <limits>

#include "common/wall_clock_time.h"
#include "export/local_zone.h"

class UtcResolver {
 public:
  explicit UtcResolver(LocalZone& zone) : zone_(zone) {}

  // The Unix time of `local`; `previous` is the UTC moment of the play
  // before, or kNoPrevious.
  int64_t ToUtc(WallClockTime local, int64_t previous) {
    // Inline for a time of the day remembered when that day has one offset:
    // nearly every record.
    if (day_has_one_offset_ && local >= day_start_ && local - day_start_ < kSecondsPerDay) {
      return local - day_offset_;
    }
    return ToUtcByZone(local, previous);
  }

  // The local wall-clock time at the Unix time `utc`.
  WallClockTime ToLocal(int64_t utc);

  static constexpr int64_t kNoPrevious = std::numeric_limits<int64_t>::min();

 private:
  // ToUtc for a new day, or a day with a change of offset.
  int64_t ToUtcByZone(WallClockTime local, int64_t previous);
  int64_t ResolveNearChange(WallClockTime local, int64_t previous);

  LocalZone& zone_;
  int64_t day_ = std::numeric_limits<int64_t>::min();  // the local day remembered
  int64_t day_start_ = 0;                              // its first second
  bool day_has_one_offset_ = false;
  int32_t day_offset_ = 0;
  int64_t utc_day_ = std::numeric_limits<int64_t>::min();  // the UTC day remembered
  bool utc_day_has_one_offset_ = false;
  int32_t utc_day_offset_ = 0;
};

#endif  // PLOG_EXPORT_UTC_RESOLVER_H_
