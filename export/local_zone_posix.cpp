/*
 * Gets the offset from the C library's own conversion of the moment, through one object shared by
 * every caller.
 */
#include <time.h>

#include "export/local_zone.h"

namespace {

class PosixLocalZone : public LocalZone {
 public:
  // localtime_r, unlike localtime, need not read TZ itself, so the zone is loaded here before the
  // first conversion.
  PosixLocalZone() { tzset(); }

  int32_t OffsetAt(int64_t utc) override {
    time_t moment = static_cast<time_t>(utc);
    struct tm local;
    // A moment whose year does not fit struct tm fails here and counts as UTC.
    if (localtime_r(&moment, &local) == nullptr) return 0;
    // tm_gmtoff counts seconds east of UTC with daylight saving already in it, so it needs no
    // change of sign.
    return static_cast<int32_t>(local.tm_gmtoff);
  }
};

}  // namespace

LocalZone& PlatformLocalZone() {
  static PosixLocalZone zone;
  return zone;
}
