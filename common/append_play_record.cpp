#include "common/append_play_record.h"

#include "common/mend_torn_record.h"
#include "common/play_log.h"
#include "common/scoped_file.h"

namespace {

// The open log of one append, with the outcome of the last call that failed.
class AppendTarget {
 public:
  explicit AppendTarget(FileSystem& files) : files_(files) {}

  bool Open(const ShortText& path) {
    path_ = path;
    // An existing log is opened for appending only; failing that, for
    // whatever reason, the second attempt also creates it.
    return file_.Open(files_, path, OpenMode::WriteExisting).ok ||
           (last_ = file_.Open(files_, path, OpenMode::ReadWriteAlways)).ok;
  }

  // The log as it is now, or none where the system cannot tell.
  bool Inspect(FileFacts* facts) { return file_.Inspect(facts).ok; }

  // Moves to the end of the log and gives its size, or -1.
  int64_t SeekToEnd() {
    int64_t size = -1;
    if (!(last_ = file_.Seek(0, SeekFrom::End, &size)).ok) return -1;
    return size;
  }

  // The last call refused, or a refusal with the code 0 where none was.
  IoResult Refused() const {
    IoResult refused = last_;
    refused.ok = false;
    return refused;
  }

  // One write of the whole record; a write that fails or comes up short is cut
  // back to `size`, so that no record cut short stays in the log to put every
  // later record out of step. Where the log may not be shortened (an
  // append-only file) the rest of the record follows instead, so that the play
  // is kept whole rather than mended later into a title cut off by zero
  // bytes. True when the whole record is in the log.
  bool WriteRecord(int64_t size, const uint8_t* record, size_t length) {
    IoResult written = file_.Write(record, length);
    if (written.ok && written.bytes == length) return true;
    last_ = written;
    if (written.bytes == 0 || CutBack(size)) return false;
    for (size_t put = written.bytes; put < length; put += written.bytes) {
      written = file_.Write(record + put, length - put);
      if (!written.ok || written.bytes == 0) return false;
    }
    return true;
  }

 private:
  // Through a handle of its own, opened only now: the appending one may not
  // cut the log.
  bool CutBack(int64_t size) {
    ScopedFile cutter;
    return cutter.Open(files_, path_, OpenMode::MendExisting).ok && cutter.CutBack(size).ok;
  }

  FileSystem& files_;
  ShortText path_;
  ScopedFile file_;
  IoResult last_;
};

// Whether the log, `size` bytes, is as `mark` tells: the same file, the same
// size and no change since.
bool AsMarked(const LogMark& mark, int64_t size, bool inspected, const FileFacts& facts) {
  return inspected && mark.end == size && facts.identity == mark.identity &&
         facts.modified == mark.modified;
}

}  // namespace

LogMark MarkPlayLog(FileSystem& files, const ShortText& path, int64_t end) {
  FileFacts facts;
  if (end < 0 || !files.Inspect(path, &facts).ok || facts.kind != FileKind::Regular ||
      facts.size != end) {
    return LogMark();
  }
  return LogMark{end, facts.identity, facts.modified};
}

IoResult AppendPlayRecord(FileSystem& files, const ShortText& path, PackedDateTime stamp,
                          const ShortText& title, LogMark* mark) {
  uint8_t record[kLongestRecordBytes];
  size_t length = EncodeRecord(stamp, title.view(), record);

  AppendTarget log(files);
  if (!log.Open(path)) return log.Refused();
  int64_t size = log.SeekToEnd();
  if (size < 0) return log.Refused();
  FileFacts facts;
  bool inspected = mark != nullptr && log.Inspect(&facts);
  if (mark != nullptr && size != 0 && !AsMarked(*mark, size, inspected, facts)) {
    // Not as the last append left it (and not empty, which is whole): a
    // cut-back of ours that failed, a crash, another program, a log replaced.
    // Walk it from the start and mend a record cut short before appending
    // after it.
    int64_t end = -1;
    TailOutcome tail = MendTornRecord(files, path, &end);
    if (tail == TailOutcome::Unmended) {
      // A record after it would be out of step: the next append tries again.
      *mark = LogMark();
      return log.Refused();
    }
    size = log.SeekToEnd();
    if (size < 0) return log.Refused();
  }
  // Every record must stay readable with 32-bit positions.
  if (size + static_cast<int64_t>(length) > kMaxPlayLogSize) return log.Refused();
  bool whole = log.WriteRecord(size, record, length);
  if (mark != nullptr) {
    // The facts after the write, so that only someone else's change tells.
    FileFacts after;
    *mark = log.Inspect(&after) && after.size == size + static_cast<int64_t>(whole ? length : 0)
                ? LogMark{after.size, after.identity, after.modified}
                : LogMark();
  }
  if (!whole) return log.Refused();
  IoResult appended;
  appended.bytes = length;
  return appended;
}
