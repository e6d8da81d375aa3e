#include "export/play_counts.h"

#include <algorithm>

void PlayCounts::Count(std::string_view key, PackedDateTime stamp) {
  TitleIndex::Place place;
  TitleIndex::Ref ref = index_.Find(key, &place);
  if (ref == TitleIndex::kNoItem) {
    refs_.push_back(index_.Add(key, stamp, place));
  } else {
    index_[ref].CountPlay(stamp);
  }
}

std::vector<const ThemeItem*> PlayCounts::Top(size_t rows) const {
  std::vector<const ThemeItem*> items;
  items.reserve(refs_.size());
  for (TitleIndex::Ref ref : refs_) items.push_back(&index_[ref]);
  size_t shown = std::min(rows, items.size());
  std::partial_sort(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(shown), items.end(),
                    [](const ThemeItem* a, const ThemeItem* b) {
                      int order = Compare(*a, *b);
                      return order != 0 ? order < 0 : a->title() < b->title();
                    });
  items.resize(shown);
  return items;
}
