// TitleIndex: finds the item that holds a title, by exact bytes (no folding of
// case, blanks or code page). It only refers to items; their table owns them.
#ifndef PLOG_STATS_TITLE_INDEX_H_
#define PLOG_STATS_TITLE_INDEX_H_

#include <cstddef>
#include <string_view>
#include <vector>

class ThemeItem;

class TitleIndex {
 public:
  // The item whose title equals `title`, or none.
  ThemeItem* Find(std::string_view title) const;
  // `item`'s title must not be held yet; the item must outlive the index.
  void Add(ThemeItem* item);

 private:
  size_t SlotOf(std::string_view title) const;

  // Open addressing with linear probing; empty slots are null. At most half
  // the slots are used, so a probe run stays short.
  std::vector<ThemeItem*> slots_;
  size_t used_ = 0;
};

#endif  // PLOG_STATS_TITLE_INDEX_H_
