#include "common/append_play_record.h"

#include <string_view>

#include "common/appending_file.h"
#include "common/mend_torn_record.h"
#include "common/play_log.h"

namespace {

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

  AppendingFile log(files);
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
  // Where the log may not be shortened (an append-only file) the rest of a
  // record cut short follows, so that the play is kept whole rather than
  // mended later into a title cut off by zero bytes.
  bool whole = log.WriteWhole(size, std::string_view(reinterpret_cast<const char*>(record), length),
                              /*complete=*/true);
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
