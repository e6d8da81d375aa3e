// PlayLogReader reads a play log from its first byte to its end, through a
// read buffer of 64 KiB. Its records are walked through the RecordWalk that
// owns it (common/record_walk.h), which keeps the order of calls that the end
// test needs: Position before Size.
//
// The reader only reads: it never repairs a log that ends in a record cut
// short, because the recorder may be appending at that moment. It shares
// reading and writing, so records appended while it runs are read too. Size is
// asked of the file system whenever the buffered bytes do not hold the next
// whole record below the size last asked; otherwise that size is the answer,
// so a walk costs system calls per 64 KiB, not per record.
//
// Failure: the first failure sets the sticky status. A read meeting the end of
// the file gives ReadShort, a refused one AccessFailed; Position and Size then
// return -1 and TakeRecord gives none. A file larger than 2,147,483,647 bytes
// ends at that size.
#ifndef PLOG_COMMON_PLAY_LOG_READER_H_
#define PLOG_COMMON_PLAY_LOG_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/file_system.h"
#include "common/play_log.h"
#include "common/scoped_file.h"
#include "common/short_text.h"
#include "common/stream_status.h"

class PlayLogReader {
 public:
  static constexpr size_t kBufferSize = 64 * 1024;

  explicit PlayLogReader(FileSystem& files);
  PlayLogReader(const PlayLogReader&) = delete;
  PlayLogReader& operator=(const PlayLogReader&) = delete;

  // Opens the existing log at `path` for reading; the status is then Ok or
  // OpenFailed.
  void Open(const ShortText& path);
  // The offset of the next byte a read will hand out; -1 unless Ok.
  int32_t Position();
  // Drops the read-ahead: the next read starts at `offset`. Nothing unless Ok.
  void SetPosition(int32_t offset);
  // The file's size: as the file system reports it now, or the size last
  // asked while the next whole record lies in the buffer below it; -1 unless
  // Ok. Position is unchanged by it.
  int32_t Size();
  // The next whole record, 5 to 260 bytes, in the buffer: valid until the next
  // call. None when the file ends inside it (ReadShort) or a call is refused.
  const uint8_t* TakeRecord();
  // The next whole record when the buffer holds it below the size last asked,
  // with its offset in `offset`; then Position, Size and TakeRecord in turn
  // would give that same record without a system call, and this is what they
  // would do. Otherwise none, and nothing changes: ask them. Inline, so that a
  // walk over the buffered bytes makes no call per record.
  const uint8_t* TakeBufferedRecord(int32_t* offset) {
    if (status_ != StreamStatus::Ok) return nullptr;
    size_t length = BufferedRecordBytes();
    if (length == 0) return nullptr;
    *offset = static_cast<int32_t>(file_position_ - static_cast<int64_t>(buffered_ - next_));
    const uint8_t* record = buffer_.get() + next_;
    next_ += length;
    return record;
  }
  // Closes the file and releases the buffer. The status of a failure stays
  // (a refused read remains AccessFailed); a reader closed without failure
  // reads as not open. It can be opened again afterwards.
  void Close();

  StreamStatus status() const { return status_; }
  uint32_t error_code() const { return error_code_; }

 private:
  void Fail(StreamStatus status, uint32_t error_code);
  // Makes n bytes from Position lie in the buffer; false on a failure.
  bool Buffer(size_t n);
  // The length of the whole record that the buffer holds at Position below
  // the size last asked, or 0. Only while Ok.
  size_t BufferedRecordBytes() const {
    size_t unread = buffered_ - next_;
    if (unread < static_cast<size_t>(kRecordHeadBytes)) return 0;
    size_t length = kRecordHeadBytes + buffer_[next_ + kStampBytes];
    int64_t start = file_position_ - static_cast<int64_t>(unread);
    if (unread < length || start + static_cast<int64_t>(length) > last_size_) return 0;
    return length;
  }

  FileSystem& files_;
  ScopedFile file_;
  StreamStatus status_ = StreamStatus::OpenFailed;
  uint32_t error_code_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;  // kBufferSize bytes, from Open to Close
  size_t buffered_ = 0;                // valid bytes in buffer_
  size_t next_ = 0;                    // index of the next unread byte
  int64_t file_position_ = 0;          // the file offset just after the buffered bytes
  int64_t system_position_ = 0;        // where the file's own position stands
  int64_t last_size_ = -1;             // the size the file system gave last
};

#endif  // PLOG_COMMON_PLAY_LOG_READER_H_
