#include "common/append_play_record.h"

#include <cstring>

#include "common/play_log.h"

namespace {

// The open log of one append, with the sticky status of its operations.
class AppendTarget {
 public:
  explicit AppendTarget(FileSystem& files) : files_(files) {}
  ~AppendTarget() {
    if (open_) files_.Close(file_);
  }

  bool Open(const ShortText& path) {
    // An existing log is opened for writing only; failing that, for whatever
    // reason, the second attempt also creates it.
    open_ = files_.Open(path, OpenMode::WriteExisting, &file_).ok ||
            files_.Open(path, OpenMode::ReadWriteAlways, &file_).ok;
    return open_;
  }

  // Moves to the end of the log and gives its size, or -1.
  int64_t SeekToEnd() {
    int64_t size = -1;
    if (!files_.Seek(file_, 0, SeekFrom::End, &size).ok) return -1;
    return size;
  }

  // One write of the whole record; a write that fails or comes up short is cut
  // back to `size`, so that no record cut short stays in the log to put every
  // later record out of step.
  void WriteRecord(int64_t size, const uint8_t* record, size_t length) {
    IoResult written = files_.Write(file_, record, length);
    if (written.ok && written.bytes == length) return;
    files_.CutBack(file_, size);
  }

 private:
  FileSystem& files_;
  FileHandle file_;
  bool open_ = false;
};

}  // namespace

void AppendPlayRecord(FileSystem& files, const ShortText& path, PackedDateTime stamp,
                      const ShortText& title) {
  uint8_t record[kStampBytes + 1 + ShortText::kMaxLength];
  for (int i = 0; i < kStampBytes; ++i) record[i] = static_cast<uint8_t>(stamp >> (8 * i));
  record[kStampBytes] = static_cast<uint8_t>(title.size());
  std::memcpy(record + kStampBytes + 1, title.data(), title.size());
  size_t length = kStampBytes + 1 + title.size();

  AppendTarget log(files);
  if (!log.Open(path)) return;
  int64_t size = log.SeekToEnd();
  if (size < 0) return;
  // Every record must stay readable with 32-bit positions.
  if (size + static_cast<int64_t>(length) > kMaxPlayLogSize) return;
  log.WriteRecord(size, record, length);
}
