/*
 * Gives out stored plays in UTC order by sorting places rather than the plays themselves, and only
 * where some time steps back.
 */
#include "export/listen_play_source.h"

#include <algorithm>
#include <numeric>

ListenPlaySource::ListenPlaySource(const StoredPlays& plays) : plays_(plays) {
  seconds_to_next_.assign(plays_.size(), -1);
  bool in_order = true;
  for (size_t i = 1; i < plays_.size(); ++i) {
    // Times 100, 90, 120 give -10, 30 and, for the last, -1; Next then gives 90, 100, 120 with 30,
    // -10, -1.
    seconds_to_next_[i - 1] = plays_.utc_time(i) - plays_.utc_time(i - 1);
    in_order = in_order && seconds_to_next_[i - 1] >= 0;
  }
  if (in_order) return;
  order_.resize(plays_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    return plays_.utc_time(a) < plays_.utc_time(b);
  });
}

bool ListenPlaySource::Next(HistoryPlay* next) {
  if (given_ == plays_.size()) return false;
  size_t at = order_.empty() ? given_ : order_[given_];
  ++given_;
  plays_.Get(at, &next->play);
  next->stamp = 0;
  next->seconds_to_next = seconds_to_next_[at];
  return true;
}
