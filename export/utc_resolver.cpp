#include "export/utc_resolver.h"

int64_t UtcResolver::ToUtcByZone(WallClockTime local, int64_t previous) {
  int64_t day = local / kSecondsPerDay - (local % kSecondsPerDay < 0);
  if (day != day_) {
    day_ = day;
    day_start_ = day * kSecondsPerDay;
    // No zone changes its offset twice within three days, so equal offsets a
    // day before and a day after the local day mean one offset all through.
    int64_t start = day * kSecondsPerDay;
    int32_t before = zone_.OffsetAt(start - kSecondsPerDay);
    int32_t after = zone_.OffsetAt(start + 2 * kSecondsPerDay);
    day_has_one_offset_ = before == after;
    day_offset_ = before;
  }
  if (day_has_one_offset_) return local - day_offset_;
  return ResolveNearChange(local, previous);
}

int64_t UtcResolver::ResolveNearChange(WallClockTime local, int64_t previous) {
  int32_t before = zone_.OffsetAt(local - kSecondsPerDay);
  int32_t after = zone_.OffsetAt(local + kSecondsPerDay);
  int64_t by_before = local - before;
  int64_t by_after = local - after;
  bool before_reads_local = zone_.OffsetAt(by_before) == before;
  bool after_reads_local = zone_.OffsetAt(by_after) == after;
  if (before_reads_local && after_reads_local) {
    int64_t earlier = by_before < by_after ? by_before : by_after;
    int64_t later = by_before < by_after ? by_after : by_before;
    return previous != kNoPrevious && earlier < previous ? later : earlier;
  }
  if (after_reads_local) return by_after;
  // Either the old offset still holds, or the time lies in the gap: the old
  // offset then gives the moment the gap's length later on the new clock.
  return by_before;
}

WallClockTime UtcResolver::ToLocal(int64_t utc) {
  int64_t day = utc / kSecondsPerDay - (utc % kSecondsPerDay < 0);
  if (day != utc_day_) {
    utc_day_ = day;
    int32_t start = zone_.OffsetAt(day * kSecondsPerDay);
    int32_t end = zone_.OffsetAt((day + 1) * kSecondsPerDay);
    utc_day_has_one_offset_ = start == end;
    utc_day_offset_ = start;
  }
  return utc + (utc_day_has_one_offset_ ? utc_day_offset_ : zone_.OffsetAt(utc));
}
