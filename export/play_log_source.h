// The plays of one play log in UTC order, each with the seconds from it to
// the log's next whole record that has a real stamp (a play or not: the
// recorder saw the next title then).
//
// Open reads the log once to learn its order; a log in order (almost every
// one) is then read again as it streams and holds one record at a time. A
// log whose plays are not in order (a clock set back, an edited log) is held
// whole, its titles in one block, and given out stably sorted. Only the
// records the first reading found are given out: a record appended since
// waits for the next run. Each record's UTC moment is resolved in log order
// (export/utc_resolver.h), the previous record's moment deciding a doubled
// hour, so every order gives each record the same moment.
#ifndef PLOG_EXPORT_PLAY_LOG_SOURCE_H_
#define PLOG_EXPORT_PLAY_LOG_SOURCE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/record_walk.h"
#include "common/short_text.h"
#include "common/stream_status.h"
#include "common/wall_clock_time.h"
#include "export/local_zone.h"
#include "export/play_source.h"
#include "export/utc_resolver.h"

class PlayLogSource : public PlaySource {
 public:
  PlayLogSource(FileSystem& files, LocalZone& zone);

  // Opens the log at `path` and learns its order. status() then tells:
  // Ok, OpenFailed, or AccessFailed for a read refused on the way.
  void Open(const ShortText& path);
  bool Next(HistoryPlay* next) override;

  // OpenFailed and AccessFailed are failures; Ok and ReadShort (a record cut
  // short ends the log) are not.
  StreamStatus status() const { return status_; }
  uint32_t error_code() const { return error_code_; }
  bool failed() const {
    return status_ == StreamStatus::OpenFailed || status_ == StreamStatus::AccessFailed;
  }
  // Where the reading stands in the log, and the log's size, for progress;
  // for a log held whole, the share of its plays given out.
  int64_t position() const {
    return whole_ && !order_.empty()
               ? size_ * static_cast<int64_t>(given_) / static_cast<int64_t>(order_.size())
               : position_;
  }
  int64_t size() const { return size_; }

 private:
  // One play of a log held whole.
  struct Held {
    int64_t utc_time;
    int64_t seconds_to_next;
    WallClockTime local_time;
    PackedDateTime stamp;
    uint32_t title_at;  // in titles_
    uint8_t title_length;
  };

  // The next record with a real stamp, its moment resolved; false at the end
  // of what the first reading found.
  bool NextStamped(PlayRecord* record, WallClockTime* local, int64_t* utc);
  void Fail();
  void GivePending(HistoryPlay* next);
  void HoldWhole(size_t plays, size_t title_bytes);

  LocalZone& zone_;
  ShortText path_;
  RecordWalk walk_;
  UtcResolver resolver_;
  StampTimes times_;
  int64_t previous_utc_ = UtcResolver::kNoPrevious;
  int32_t end_ = 0;  // the end of the last whole record the first reading found
  StreamStatus status_ = StreamStatus::OpenFailed;
  uint32_t error_code_ = 0;
  int64_t position_ = 0;
  int64_t size_ = 0;

  // Streaming: the play waiting for the next stamped record.
  bool waiting_ = false;
  HistoryPlay pending_;

  // Held whole.
  bool whole_ = false;
  std::vector<Held> held_;       // in log order
  std::vector<uint32_t> order_;  // places in held_, in UTC order
  std::string titles_;
  size_t given_ = 0;
};

#endif  // PLOG_EXPORT_PLAY_LOG_SOURCE_H_
