// Appends one PlayRecord to the play log at `path`, creating the log when it
// is absent. The log is opened for this one record and closed again at once.
//
// Gives the last call that failed, or a refusal with the error code 0 (a write
// that came up short, a record cut short that cannot be mended, a log at its
// greatest size); the trace in the log is a missing record. A failed
// append adds no byte of its record: the record goes out in one write, and a
// write that fails or comes up short after part of it reached the file is cut
// back to the size measured before writing. The mend before it (see
// `log_end`) may already have changed the log, cutting off a record cut short
// at its end or completing it with zero bytes, and that change stays. A record
// that would take the log past 2,147,483,647 bytes is dropped.
#ifndef PLOG_COMMON_APPEND_PLAY_RECORD_H_
#define PLOG_COMMON_APPEND_PLAY_RECORD_H_

#include <cstdint>

#include "common/file_system.h"
#include "common/packed_date_time.h"
#include "common/short_text.h"

// `path` is not empty and `title` holds 1 to 255 bytes.
//
// `log_end`, for the running recorder only: where its own last append left the
// end of the log (-1 when unknown), updated by every append. When the log's
// size differs from it, the log is walked on from there (and from its start
// when that walk ends inside a record) and a record cut short at its end is
// mended first (see MendTornRecord); a log that cannot be mended gets no
// record after such a record, which would be out of step. A log that cannot be
// read is appended to as it is.
IoResult AppendPlayRecord(FileSystem& files, const ShortText& path, PackedDateTime stamp,
                          const ShortText& title, int64_t* log_end = nullptr);

#endif  // PLOG_COMMON_APPEND_PLAY_RECORD_H_
