#include "common/mend_torn_record.h"

#include "common/play_log.h"
#include "common/record_walk.h"
#include "common/scoped_file.h"

namespace {

// The bytes that the record cut short at `end` lacks, for a log of `size`
// bytes; 0 when it cannot be told.
int64_t MissingBytes(FileSystem& files, const ShortText& path, int64_t end, int64_t size) {
  int64_t kept = size - end;
  if (kept < kRecordHeadBytes) return kRecordHeadBytes - kept;  // a length of 0 completes it
  ScopedFile file;
  if (!file.Open(files, path, OpenMode::ReadExisting).ok) return 0;
  uint8_t length = 0;
  int64_t at = 0;
  bool read =
      file.Seek(end + kStampBytes, SeekFrom::Begin, &at).ok && file.Read(&length, 1).bytes == 1;
  return read ? kRecordHeadBytes + length - kept : 0;
}

// Ends the log at `path`, which has a record cut short at `end`, at a record
// boundary: cut back to `end`, or where the file system refuses that (an
// append-only file), the record completed with zero bytes so that the records
// after it stay in step. The new end, or -1.
int64_t Mend(FileSystem& files, const ShortText& path, int64_t end) {
  ScopedFile file;
  if (!file.Open(files, path, OpenMode::MendExisting).ok) return -1;
  int64_t mended = -1;
  int64_t size = -1;
  // Only a tail shorter than any record is taken off: a log that changed
  // since the walk is left as it is, and the next append looks again.
  if (file.Seek(0, SeekFrom::End, &size).ok && size > end && size - end < kLongestRecordBytes) {
    int64_t missing = 0;
    int64_t at = -1;
    if (file.CutBack(end).ok) {
      mended = end;
    } else if ((missing = MissingBytes(files, path, end, size)) > 0 &&
               file.Seek(0, SeekFrom::End, &at).ok && at == size) {
      static const uint8_t kZeros[kLongestRecordBytes] = {};
      IoResult written = file.Write(kZeros, static_cast<size_t>(missing));
      if (written.ok && written.bytes == static_cast<size_t>(missing)) mended = size + missing;
    }
  }
  return mended;
}

// Walks the log at `path` from its start to its end: Ok, ReadShort with the
// record cut short at `*end`, or a refusal.
StreamStatus WalkToEnd(FileSystem& files, const ShortText& path, int64_t* end) {
  RecordWalk walk(files);
  walk.Open(path);
  PlayRecord record;
  while (walk.Next(&record)) {
  }
  *end = walk.end();
  return walk.status();
}

}  // namespace

TailOutcome MendTornRecord(FileSystem& files, const ShortText& path, int64_t* end) {
  int64_t whole_end = 0;
  StreamStatus status = WalkToEnd(files, path, &whole_end);
  if (status != StreamStatus::Ok && status != StreamStatus::ReadShort) {
    return TailOutcome::Unreadable;
  }
  *end = whole_end;
  if (status == StreamStatus::Ok) return TailOutcome::Whole;
  int64_t mended = Mend(files, path, whole_end);
  if (mended < 0) return TailOutcome::Unmended;
  *end = mended;
  return TailOutcome::Mended;
}
