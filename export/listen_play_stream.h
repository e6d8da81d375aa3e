// The plays of a listen log whose listens stand in UTC order, given out
// range by range while its later ranges are still being read on other
// threads: what ListenPlaySource gives of the log read whole, without
// waiting for its end. A range's plays go out once every range that its
// listens' later lines reach, and the next range with a play (for its last
// play's seconds to the next), has been read; the threads keep at most a
// window of ranges read ahead, so the memory is bounded whatever the log's
// size. The damaged lines and the outcome are known at the end.
#ifndef PLOG_EXPORT_LISTEN_PLAY_STREAM_H_
#define PLOG_EXPORT_LISTEN_PLAY_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/file_system.h"
#include "common/parallel_work.h"
#include "common/short_text.h"
#include "export/listen_log_look.h"
#include "export/listen_plays.h"
#include "export/listen_range.h"
#include "export/play_source.h"

class ListenPlayStream : public PlaySource {
 public:
  // `files` and `encoder` outlive the stream.
  ListenPlayStream(FileSystem& files, const ShortText& name, const CodePageEncoder& encoder);
  ~ListenPlayStream() override;
  ListenPlayStream(const ListenPlayStream&) = delete;
  ListenPlayStream& operator=(const ListenPlayStream&) = delete;

  // Looks at the log in ranges starting at `starts`, on this thread and
  // `threads` readers, which then keep at most `window` ranges read ahead of
  // the plays given out. False where the log does not stand in order: it
  // must be read whole (ReadListenPlays), as a log of one range always is;
  // nothing runs.
  bool Start(const std::vector<int64_t>& starts, int threads, size_t window);

  // A range the reading cannot read ends the plays there.
  bool Next(HistoryPlay* next) override;

  // After the last play: the outcome as ReadListenPlays gives it.
  const ListenLogRead& read() const { return read_; }

 private:
  enum State : uint8_t { kWaiting, kTaken, kRead };

  void Work();
  void Stop();
  // Reads, or waits for the reading of, ranges up to `last`, and matches
  // their later lines in the log's order; false where one failed.
  bool Ready(size_t last);
  // Under lock_, range `k` waiting: takes it and reads it, the lock let go
  // meanwhile.
  void Read(size_t k);

  FileSystem& files_;
  const ShortText name_;
  const CodePageEncoder& encoder_;
  std::vector<int64_t> starts_;
  int64_t size_ = 0;
  std::unique_ptr<ListenLogLook> look_;  // shared with the readers
  std::vector<size_t> reach_;
  size_t window_ = 1;

  // Shared with the readers, under lock_: each range's state, and how many
  // have been given out and let go.
  WorkLock lock_;
  std::vector<State> states_;
  size_t released_ = 0;
  bool stopping_ = false;
  std::vector<RangeRead> ranges_;  // each written by its reader until read
  std::vector<RangeRead> spares_;  // under lock_: ranges let go, their memory kept

  // The caller's alone.
  size_t matched_ = 0;  // ranges whose later lines are matched
  size_t place_ = 0;    // in ranges_[released_]
  bool ready_ = false;  // ranges_[released_] may go out
  bool failed_ = false;
  ListenLogRead read_;
  StartedWork readers_;
};

#endif  // PLOG_EXPORT_LISTEN_PLAY_STREAM_H_
