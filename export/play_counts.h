// PlayCounts: the plays of each distinct key (a stored title, or an artist's
// bytes) for the page, with the stamp of the last one in log order. One
// counter per key, in the tally's title index (tally/title_index.h), whose
// hash is keyed at random per run, so no crafted log makes it slow.
#ifndef PLOG_EXPORT_PLAY_COUNTS_H_
#define PLOG_EXPORT_PLAY_COUNTS_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/packed_date_time.h"
#include "tally/theme_item.h"
#include "tally/title_index.h"

class PlayCounts {
 public:
  // One more play of `key` (1 to 255 bytes) at `stamp`.
  void Count(std::string_view key, PackedDateTime stamp);

  size_t size() const { return refs_.size(); }
  // The `rows` keys with most plays, most first; among equals the one played
  // last, then by bytes, so that the order never depends on the index.
  std::vector<const ThemeItem*> Top(size_t rows) const;

 private:
  TitleIndex index_;
  std::vector<TitleIndex::Ref> refs_;  // every key's item, in order of first play
};

#endif  // PLOG_EXPORT_PLAY_COUNTS_H_
