// RecordWalk: the one pass that finds the play log's records. It yields each
// whole record with the offset where it begins, and keeps the offset where the
// last whole record walked ends.
//
// Nothing marks where a record begins, so a walk starts at the first byte of
// the log or at an offset known to be the end of a record (the recorder walks
// on from where its own last append ended). The end test is the reader's
// Position against its Size, which follows the file as it grows, so records
// appended while the walk runs are walked too.
//
// A log that ends inside a record ends the walk quietly: that record is not
// yielded, and everything from end() on is the record cut short. A read, seek
// or size query that the file system refuses ends the walk too; the status
// tells the two apart and stays until the walk is gone.
//
//   PlayLogReader reader(files);
//   reader.Open(path);                  // status OpenFailed: "unable to open "
//   RecordWalk walk(reader);
//   PlayRecord record;
//   while (walk.Next(&record)) Use(record.offset, record.stamp, record.title);
//   walk.status();  // Ok: the whole log; ReadShort: a record cut short at
//                   // walk.end(); AccessFailed: a read was refused
#ifndef PLOG_COMMON_RECORD_WALK_H_
#define PLOG_COMMON_RECORD_WALK_H_

#include <cstdint>
#include <string_view>

#include "common/packed_date_time.h"
#include "common/play_log.h"
#include "common/play_log_reader.h"
#include "common/stream_status.h"

// One whole record of the play log.
struct PlayRecord {
  int32_t offset = 0;  // where its stamp begins
  PackedDateTime stamp = 0;
  std::string_view title;  // 0 to 255 bytes, as stored; valid until the next Next
  // Where the record ends: the offset of the record after it.
  int32_t end() const { return offset + kRecordHeadBytes + static_cast<int32_t>(title.size()); }
};

class RecordWalk {
 public:
  // Walks the log that `reader` holds open, from `start`: 0 or the end of a
  // whole record. The reader must outlive the walk.
  explicit RecordWalk(PlayLogReader& reader, int32_t start = 0);

  // Fills `record` with the next whole record. False at the end of the log,
  // at a record cut short and once a call was refused; then false for good.
  // Inline while the reader's buffer holds the next record: a walk is the
  // run's time when few records pass the day window.
  bool Next(PlayRecord* record) {
    int32_t offset;
    const uint8_t* bytes = done_ ? nullptr : reader_.TakeBufferedRecord(&offset);
    if (bytes == nullptr) return NextAsked(record);
    Fill(record, offset, bytes);
    return true;
  }

  // Where the last whole record walked ends; `start` before the first.
  int32_t end() const { return end_; }
  // Ok while walking and after a walk to the end of the log; ReadShort when
  // the log ends inside the record at end(); AccessFailed (or OpenFailed, for
  // a reader that was not open) when a call was refused.
  StreamStatus status() const { return status_; }

 private:
  // Next through the reader's Position, Size and TakeRecord.
  bool NextAsked(PlayRecord* record);
  void Fill(PlayRecord* record, int32_t offset, const uint8_t* bytes) {
    record->offset = offset;
    record->stamp = StampFromBytes(bytes);
    record->title = std::string_view(reinterpret_cast<const char*>(bytes + kRecordHeadBytes),
                                     bytes[kStampBytes]);
    end_ = record->end();
  }

  PlayLogReader& reader_;
  int32_t end_;
  StreamStatus status_ = StreamStatus::Ok;
  bool done_ = false;
};

#endif  // PLOG_COMMON_RECORD_WALK_H_
