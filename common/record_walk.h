// RecordWalk: the one pass that finds the play log's records. It owns the
// reader of the log it walks, yields each whole record with the offset where
// it begins, and keeps the offset where the last whole record walked ends.
//
// Nothing marks where a record begins, so a walk starts at the first byte of
// the log or at an offset known to be the end of a record. The end test
// follows the file as it grows, so records appended while the walk runs are
// walked too.
//
// A log that ends inside a record ends the walk quietly: that record is not
// yielded, and everything from end() on is the record cut short. A read, seek
// or size query that the file system refuses ends the walk too; the status
// tells the two apart and stays until the walk is opened again.
//
//   RecordWalk walk(files);
//   walk.Open(path);                    // status OpenFailed: "unable to open "
//   PlayRecord record;
//   while (walk.Next(&record)) Use(record.offset, record.stamp, record.title);
//   walk.status();  // Ok: the whole log; ReadShort: a record cut short at
//                   // walk.end(); AccessFailed: a read was refused
#ifndef PLOG_COMMON_RECORD_WALK_H_
#define PLOG_COMMON_RECORD_WALK_H_

#include <cstdint>

#include "common/file_system.h"
#include "common/play_log.h"
#include "common/play_log_reader.h"
#include "common/short_text.h"
#include "common/stream_status.h"

class RecordWalk {
 public:
  explicit RecordWalk(FileSystem& files) : reader_(files) {}

  // Opens the existing log at `path` and walks it from `start`: 0 or the end
  // of a whole record. The status is then Ok or OpenFailed.
  void Open(const ShortText& path, int32_t start = 0);

  // Fills `record` with the next whole record, whose title is valid until the
  // next call. False at the end of the log, at a record cut short and once a
  // call was refused; then false for good. Inline while the reader's buffer
  // holds the next record: a walk is the run's time when few records pass
  // the day window.
  bool Next(PlayRecord* record) {
    int32_t offset;
    const uint8_t* bytes = done_ ? nullptr : reader_.TakeBufferedRecord(&offset);
    if (bytes == nullptr) return NextAsked(record);
    Take(record, offset, bytes);
    return true;
  }

  // Where the last whole record walked ends; `start` before the first.
  int32_t end() const { return end_; }
  // Ok while walking and after a walk to the end of the log; ReadShort when
  // the log ends inside the record at end(); AccessFailed when a call was
  // refused; OpenFailed for a log that did not open (or a walk closed).
  StreamStatus status() const { return done_ ? status_ : reader_.status(); }
  // The system's code of the refusal, 0 without one.
  uint32_t error_code() const { return reader_.error_code(); }
  // The log's size as the walk last learnt it (see PlayLogReader::Size); -1
  // unless Ok.
  int32_t Size() { return reader_.Size(); }
  // Closes the log; status() and end() stay as the walk left them.
  void Close();

 private:
  // Next through the reader's Position, Size and TakeRecord.
  bool NextAsked(PlayRecord* record);
  void Take(PlayRecord* record, int32_t offset, const uint8_t* bytes) {
    *record = DecodeRecord(offset, bytes);
    end_ = record->end();
  }

  PlayLogReader reader_;
  int32_t end_ = 0;
  StreamStatus status_ = StreamStatus::OpenFailed;
  bool done_ = true;
};

#endif  // PLOG_COMMON_RECORD_WALK_H_
