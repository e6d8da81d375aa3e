/*
 * Counts the listens within each second, so that a mark can fall between two of the same time.
 */
#include "export/since_mark.h"

void SinceMark::Add(const Play& play) {
  if (play.utc_time == second_) {
    ++in_second_;
  } else {
    second_ = play.utc_time;
    in_second_ = 1;
  }
  // With a mark at 100 and same_second 2, the third listen at 100 passes.
  if (mark_.any && (play.utc_time < mark_.listened_at ||
                    (play.utc_time == mark_.listened_at && in_second_ <= mark_.same_second))) {
    return;
  }
  last_ = ListenMark{true, play.utc_time, in_second_};
  next_.Add(play);
}
