/*
 * Applies the listening services' rules to plays on their way to the next receiver. Add either
 * counts a play and drops it, or passes it on; Notes words the counts, so it is complete only
 * after the last Add.
 */
#include "export/service_limits.h"

namespace {

std::string Listens(int64_t count) {
  return std::to_string(count) + (count == 1 ? " listen" : " listens");
}

}  // namespace

// Of a 300 s track, 100 s played is skipped and 150 s is not; 240 s is enough for any length. With
// an unknown length only the 30 s rule applies.
bool ServicesCountAsSkipped(int64_t played_ms, int64_t length_ms) {
  if (played_ms < 0) return false;
  if (played_ms < 30000) return true;
  return length_ms >= 0 && played_ms * 2 < length_ms && played_ms < 240000;
}

bool LastFmIgnores(int64_t utc, int64_t now) { return now - utc > kLastFmWindowSeconds; }

void ServiceLimits::Add(const Play& play) {
  // These plays are counted but still passed on.
  if (kind_ == FormatKind::Scrobbler && LastFmIgnores(play.utc_time, now_)) ++too_old_;
  if (kind_ == FormatKind::ListenBrainz && !all_plays_) {
    // Tested first, so a play that is also skipped is counted once, as too early.
    if (play.utc_time < kFirstListenBrainzTime) {
      ++too_early_;
      return;
    }
    if (ServicesCountAsSkipped(play.played_ms, play.length_ms)) {
      ++skipped_;
      return;
    }
  }
  next_.Add(play);
}

std::vector<std::string> ServiceLimits::Notes() const {
  std::vector<std::string> notes;
  if (too_early_ > 0) {
    notes.push_back("left out " + Listens(too_early_) +
                    " before 2002-10-01 (ListenBrainz refuses them); --all-plays keeps them");
  }
  if (skipped_ > 0) {
    notes.push_back("left out " + Listens(skipped_) +
                    " the services count as skipped (played less than 30 seconds, or less than "
                    "half the track and less than 4 minutes); --all-plays keeps them");
  }
  if (too_old_ > 0) {
    notes.push_back(std::to_string(too_old_) + (too_old_ == 1 ? " entry is" : " entries are") +
                    " older than 14 days (Last.fm ignores them)");
  }
  return notes;
}
