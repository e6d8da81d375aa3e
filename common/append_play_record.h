// Appends one PlayRecord to the play log at `path`, creating the log when it
// is absent. The log is opened for this one record and closed again at once.
//
// Gives the last call that failed, or a refusal with the error code 0 (a write
// that came up short, a record cut short that cannot be mended, a log at its
// greatest size); the trace in the log is a missing record. A failed
// append adds no byte of its record: the record goes out in one write, and a
// write that fails or comes up short after part of it reached the file is cut
// back to the size measured before writing. The mend before it (see
// `mark`) may already have changed the log, cutting off a record cut short
// at its end or completing it with zero bytes, and that change stays. A record
// that would take the log past 2,147,483,647 bytes is dropped.
#ifndef PLOG_COMMON_APPEND_PLAY_RECORD_H_
#define PLOG_COMMON_APPEND_PLAY_RECORD_H_

#include <cstdint>

#include "common/file_system.h"
#include "common/packed_date_time.h"
#include "common/short_text.h"

// What the running recorder knows of its play log: where its last append (or
// the mend at its start) left the log's end, and which file the log was then
// at which last change. Anything else the log is now (another file, another
// size, a change of its bytes) it was made by someone else.
struct LogMark {
  int64_t end = -1;  // -1: unknown
  FileIdentity identity;
  int64_t modified = 0;
};

// The mark of the log at `path` that the mend at the recorder's start left
// ending at `end` (-1 unknown); unknown when the log is not that size.
LogMark MarkPlayLog(FileSystem& files, const ShortText& path, int64_t end);

// `path` is not empty and `title` holds 1 to 255 bytes.
//
// `mark`, for the running recorder only, updated by every append. When the
// log is not as the mark tells, it is walked from its start (a log replaced,
// by one of the same size too, need have no record boundary where the last
// append ended) and a record cut short at its end is mended first (see
// MendTornRecord); a log that cannot be mended gets no record after such a
// record, which would be out of step. A log that cannot be read is appended
// to as it is.
IoResult AppendPlayRecord(FileSystem& files, const ShortText& path, PackedDateTime stamp,
                          const ShortText& title, LogMark* mark = nullptr);

#endif  // PLOG_COMMON_APPEND_PLAY_RECORD_H_
