// One range of a listen log read on its own, beside the readers of the
// others: its listens as plays, and the later lines whose listen begins in an
// earlier range, to be matched there.
#ifndef PLOG_EXPORT_LISTEN_RANGE_H_
#define PLOG_EXPORT_LISTEN_RANGE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/file_system.h"
#include "common/short_text.h"
#include "export/listen_plays.h"
#include "export/stored_plays.h"

// A listen's id: its place among the plays. The writer gives each listen an
// id above every one before it, and its later lines soon after its begin, so
// the ids stand sorted in a vector, and a search starts at its end; a log of
// another order is still read right, only more slowly.
class ListenIds {
 public:
  void Set(int64_t id, size_t place) {
    const size_t at = ids_.empty() || ids_.back().first < id ? ids_.size() : LowerBound(id);
    if (at < ids_.size() && ids_[at].first == id) {
      ids_[at].second = place;
    } else {
      ids_.emplace(ids_.begin() + static_cast<ptrdiff_t>(at), id, place);
    }
  }

  void Clear() { ids_.clear(); }

  const size_t* Find(int64_t id) const {
    // The last listens first: a pause, a resume or an end of one still open.
    const size_t size = ids_.size();
    for (size_t back = 1; back <= std::min<size_t>(size, 4); ++back) {
      if (ids_[size - back].first == id) return &ids_[size - back].second;
    }
    const size_t at = LowerBound(id);
    return at < size && ids_[at].first == id ? &ids_[at].second : nullptr;
  }

 private:
  size_t LowerBound(int64_t id) const {
    auto found =
        std::lower_bound(ids_.begin(), ids_.end(), id,
                         [](const auto& entry, int64_t value) { return entry.first < value; });
    return static_cast<size_t>(found - ids_.begin());
  }

  std::vector<std::pair<int64_t, size_t>> ids_;  // by id
};

// The reading of one range of a listen log: its listens, and the later lines
// whose listen begins before the range.
struct RangeRead {
  StoredPlays plays;
  ListenIds ids;                                     // places in plays
  std::vector<std::pair<int64_t, int64_t>> earlier;  // id and time played, in the log's order
  ListenLogRead read;
};

// Reads the lines of the log `name` that begin at or after byte `from` and
// before byte `to` into `*range`, whatever it held before (its memory is
// used again).
void ReadRange(FileSystem& files, const ShortText& name, int64_t from, int64_t to,
               const CodePageEncoder& encoder, RangeRead* range);

// Sets the time played that the later lines of `ranges[k]` give in the
// latest of `ranges[first]` to `ranges[k - 1]` holding a begin of each one's
// id.
void MatchEarlierLines(std::vector<RangeRead>& ranges, size_t first, size_t k);

#endif  // PLOG_EXPORT_LISTEN_RANGE_H_
