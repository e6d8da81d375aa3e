#include "common/play_log_reader.h"

#include <cstring>

#include "common/play_log.h"

PlayLogReader::PlayLogReader(FileSystem& files) : files_(files) {}

PlayLogReader::~PlayLogReader() { Close(); }

void PlayLogReader::Fail(StreamStatus status, uint32_t error_code) {
  if (status_ != StreamStatus::Ok) return;  // the first failure stands until Close
  status_ = status;
  error_code_ = error_code;
}

void PlayLogReader::Open(const ShortText& path) {
  Close();
  buffer_ = new uint8_t[kBufferSize];
  status_ = StreamStatus::Ok;
  error_code_ = 0;
  IoResult opened = files_.Open(path, OpenMode::ReadExisting, &file_);
  open_ = opened.ok;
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
  int64_t size = 0;
  IoResult measured = files_.Seek(file_, 0, SeekFrom::End, &size);
  if (!measured.ok) {
    Fail(StreamStatus::AccessFailed, measured.error_code);
    return -1;
  }
  system_position_ = size;
  // The bytes already read ahead stay buffered: the log only grows, so they
  // are the bytes a fresh read would give. A log that shrank below them is
  // read afresh from the position instead. The file's position goes back
  // only when the next refill needs it, so a record costs one seek.
  if (size < file_position_) {
    file_position_ = Position();
    buffered_ = next_ = 0;
  }
  return static_cast<int32_t>(size < kMaxPlayLogSize ? size : kMaxPlayLogSize);
}

bool PlayLogReader::Refill() {
  buffered_ = next_ = 0;
  if (system_position_ != file_position_) {
    IoResult returned = files_.Seek(file_, file_position_, SeekFrom::Begin, &system_position_);
    if (!returned.ok) {
      Fail(StreamStatus::AccessFailed, returned.error_code);
      return false;
    }
  }
  // A larger file, made by something else, ends at the largest size a log may have.
  int64_t room = kMaxPlayLogSize - file_position_;
  size_t wanted = room < static_cast<int64_t>(kBufferSize) ? static_cast<size_t>(room) : kBufferSize;
  IoResult read;
  if (wanted > 0) read = files_.Read(file_, buffer_, wanted);
  if (!read.ok) {
    Fail(StreamStatus::AccessFailed, read.error_code);
    return false;
  }
  if (read.bytes == 0) {
    Fail(StreamStatus::ReadShort, 0);
    return false;
  }
  buffered_ = read.bytes;
  file_position_ += static_cast<int64_t>(read.bytes);
  system_position_ = file_position_;
  return true;
}

void PlayLogReader::ReadBytes(uint8_t* destination, size_t n) {
  size_t copied = 0;
  while (status_ == StreamStatus::Ok) {
    size_t taken = buffered_ - next_ < n - copied ? buffered_ - next_ : n - copied;
    std::memcpy(destination + copied, buffer_ + next_, taken);
    next_ += taken;
    copied += taken;
    if (copied == n || !Refill()) break;
  }
  // A failed read hands out zero bytes only, also those copied before it failed.
  if (status_ != StreamStatus::Ok) std::memset(destination, 0, n);
}

PackedDateTime PlayLogReader::ReadStamp() {
  uint8_t bytes[kStampBytes];
  ReadBytes(bytes, kStampBytes);
  return static_cast<PackedDateTime>(bytes[0]) | static_cast<PackedDateTime>(bytes[1]) << 8 |
         static_cast<PackedDateTime>(bytes[2]) << 16 | static_cast<PackedDateTime>(bytes[3]) << 24;
}

std::optional<ShortText> PlayLogReader::ReadTitle() {
  uint8_t length = 0;
  ReadBytes(&length, 1);
  if (length == 0) return std::nullopt;
  ShortText title;
  title.ResizeZeroed(length);
  ReadBytes(reinterpret_cast<uint8_t*>(title.mutable_data()), length);
  return title;
}

void PlayLogReader::Close() {
  if (open_) files_.Close(file_);
  open_ = false;
  delete[] buffer_;
  buffer_ = nullptr;
  buffered_ = next_ = 0;
  file_position_ = system_position_ = 0;
  // A closed reader reads nothing; the kind of an earlier failure stays visible.
  if (status_ == StreamStatus::Ok) status_ = StreamStatus::OpenFailed;
}
