// A quick first look at a listen log before it is read, so that its plays
// can be given out while its later ranges are still being read: whether its
// listens stand in UTC order, and how far ahead the later lines of each
// range's listens reach. Only each line's first members are read; no
// checksum, no texts.
#ifndef PLOG_EXPORT_LISTEN_LOG_LOOK_H_
#define PLOG_EXPORT_LISTEN_LOG_LOOK_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/file_system.h"
#include "common/short_text.h"

struct ListenLogOrder {
  // Every line was the header, empty or in the writer's form, the begins
  // stand in UTC order and each range's reach is within the bound asked.
  bool in_order = false;
  // By range: the last range that holds a later line naming a listen begun
  // in it (itself at least).
  std::vector<size_t> reach;
};

// The look at the first `size` bytes of the log `name` in the ranges starting
// at `starts` (as ReadListenPlays reads them), shared by the threads that
// take part: each looks at the next range no thread has taken, until none is
// left, and may then go on to other work while the last ranges are looked at.
class ListenLogLook {
 public:
  // `files` outlives the look.
  ListenLogLook(FileSystem& files, const ShortText& name, std::vector<int64_t> starts,
                int64_t size);
  ~ListenLogLook();
  ListenLogLook(const ListenLogLook&) = delete;
  ListenLogLook& operator=(const ListenLogLook&) = delete;

  // Looks at the next range not yet taken; false where every range is
  // taken. Any number of threads at once.
  bool LookAtNext();
  // Whether every range has been looked at.
  bool done() const;
  // Once done. A log whose reach goes more than `most_ahead` ranges ahead is
  // not in order for this.
  ListenLogOrder Order(size_t most_ahead) const;

 private:
  struct Range;

  FileSystem& files_;
  const ShortText name_;
  const std::vector<int64_t> starts_;
  const int64_t size_;
  std::vector<Range> ranges_;
  std::atomic<size_t> next_{0};    // the next range to take
  std::atomic<size_t> looked_{0};  // ranges looked at
};

#endif  // PLOG_EXPORT_LISTEN_LOG_LOOK_H_
