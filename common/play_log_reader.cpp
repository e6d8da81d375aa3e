#include "common/play_log_reader.h"

#include "common/play_log.h"

PlayLogReader::PlayLogReader(FileSystem& files) : files_(files) {}

void PlayLogReader::Fail(StreamStatus status, uint32_t error_code) {
  if (status_ != StreamStatus::Ok) return;  // the first failure stands until Close
  status_ = status;
  error_code_ = error_code;
}

void PlayLogReader::Open(const ShortText& path) {
  Close();
  buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
  status_ = StreamStatus::Ok;
  error_code_ = 0;
  IoResult opened = file_.Open(files_, path, OpenMode::ReadExisting);
  if (!opened.ok) Fail(StreamStatus::OpenFailed, opened.error_code);
}

int32_t PlayLogReader::Position() {
  if (status_ != StreamStatus::Ok) return -1;
  return static_cast<int32_t>(file_position_ - static_cast<int64_t>(buffered_ - next_));
}

void PlayLogReader::SetPosition(int32_t offset) {
  if (status_ != StreamStatus::Ok) return;
  buffered_ = next_ = 0;
  file_position_ = offset;
}

int32_t PlayLogReader::Size() {
  if (status_ != StreamStatus::Ok) return -1;
  // The log only grows while the recorder appends (it shortens it only by a
  // record cut short, beyond every whole record), so while the next whole
  // record lies in the buffer and below the size last asked, that size is an
  // answer the file system could give now too. A record costs no system call.
  if (BufferedRecordBytes() != 0) return static_cast<int32_t>(last_size_);
  int64_t size = 0;
  IoResult measured = file_.Seek(0, SeekFrom::End, &size);
  if (!measured.ok) {
    Fail(StreamStatus::AccessFailed, measured.error_code);
    return -1;
  }
  system_position_ = size;
  // A log that shrank below the bytes read ahead is read afresh from the
  // position. The file's position goes back only when a refill needs it.
  if (size < file_position_) {
    file_position_ = Position();
    buffered_ = next_ = 0;
  }
  last_size_ = size < kMaxPlayLogSize ? size : kMaxPlayLogSize;
  return static_cast<int32_t>(last_size_);
}

bool PlayLogReader::Buffer(size_t n) {
  if (buffered_ - next_ >= n) return true;
  // Starts again at the position: bytes of a record cut short are never kept
  // from an earlier read, since the recorder may have cut them off and
  // appended a whole record in their place.
  file_position_ = Position();
  buffered_ = next_ = 0;
  if (system_position_ != file_position_) {
    IoResult moved = file_.Seek(file_position_, SeekFrom::Begin, &system_position_);
    if (!moved.ok) {
      Fail(StreamStatus::AccessFailed, moved.error_code);
      return false;
    }
  }
  // A file may give fewer bytes than asked: reads go on until n are there.
  while (buffered_ < n) {
    // A larger file, made by something else, ends at the largest size a log may have.
    int64_t room = kMaxPlayLogSize - file_position_;
    size_t free = kBufferSize - buffered_;
    size_t wanted = room < static_cast<int64_t>(free) ? static_cast<size_t>(room) : free;
    IoResult read;
    if (wanted > 0) read = file_.Read(buffer_.get() + buffered_, wanted);
    if (!read.ok) {
      Fail(StreamStatus::AccessFailed, read.error_code);
      return false;
    }
    if (read.bytes == 0) {
      Fail(StreamStatus::ReadShort, 0);
      return false;
    }
    buffered_ += read.bytes;
    file_position_ += static_cast<int64_t>(read.bytes);
    system_position_ = file_position_;
  }
  return true;
}

const uint8_t* PlayLogReader::TakeRecord() {
  if (status_ != StreamStatus::Ok) return nullptr;
  // A refill may bring another length byte than the buffer held (see Buffer).
  size_t wanted = kRecordHeadBytes;
  while (Buffer(wanted)) {
    size_t length = kRecordHeadBytes + buffer_[next_ + kStampBytes];
    if (buffered_ - next_ >= length) {
      const uint8_t* record = buffer_.get() + next_;
      next_ += length;
      return record;
    }
    wanted = length;
  }
  return nullptr;
}

void PlayLogReader::Close() {
  file_.Close();
  buffer_.reset();
  buffered_ = next_ = 0;
  file_position_ = system_position_ = 0;
  last_size_ = -1;
  // A closed reader reads nothing; the kind of an earlier failure stays visible.
  if (status_ == StreamStatus::Ok) status_ = StreamStatus::OpenFailed;
}
