#include "export/listen_play_source.h"

#include <algorithm>
#include <numeric>
#include <utility>

ListenPlaySource::ListenPlaySource(std::vector<ListenPlay>& plays) : plays_(plays) {
  seconds_to_next_.assign(plays_.size(), -1);
  bool in_order = true;
  for (size_t i = 1; i < plays_.size(); ++i) {
    seconds_to_next_[i - 1] = plays_[i].utc_time - plays_[i - 1].utc_time;
    in_order = in_order && seconds_to_next_[i - 1] >= 0;
  }
  if (in_order) return;
  order_.resize(plays_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    return plays_[a].utc_time < plays_[b].utc_time;
  });
}

bool ListenPlaySource::Next(HistoryPlay* next) {
  if (given_ == plays_.size()) return false;
  size_t at = order_.empty() ? given_ : order_[given_];
  ++given_;
  std::swap(next->play, plays_[at]);
  next->stamp = 0;
  next->seconds_to_next = seconds_to_next_[at];
  return true;
}
