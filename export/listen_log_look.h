// A quick first look at a listen log before it is read, so that its plays
// can be given out while its later ranges are still being read: whether its
// listens stand in UTC order, and how far ahead the later lines of each
// range's listens reach. Only each line's first members are read; no
// checksum, no texts.
#ifndef PLOG_EXPORT_LISTEN_LOG_LOOK_H_
#define PLOG_EXPORT_LISTEN_LOG_LOOK_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/file_system.h"
#include "common/short_text.h"

struct ListenLogLook {
  // Every line was the header, empty or in the writer's form, the begins
  // stand in UTC order and each range's reach is within the bound asked.
  bool in_order = false;
  // By range: the last range that holds a later line naming a listen begun
  // in it (itself at least).
  std::vector<size_t> reach;
};

// Looks at the first `size` bytes of the log `name` in the ranges starting
// at `starts` (as ReadListenPlays reads them), up to `threads` at the same
// time. A log whose reach goes more than `most_ahead` ranges ahead is not in
// order for this.
ListenLogLook LookAtListenLog(FileSystem& files, const ShortText& name,
                              const std::vector<int64_t>& starts, int64_t size, int threads,
                              size_t most_ahead);

#endif  // PLOG_EXPORT_LISTEN_LOG_LOOK_H_
