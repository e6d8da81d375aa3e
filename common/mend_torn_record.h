// MendTornRecord: the recorder's repair of a play log that ends inside a
// record (a write cut short whose cut-back failed, a crash of the machine, a
// copy cut off). Left there, such a record puts every record appended after it
// out of step for every reader.
//
// It walks the log from its start, since nothing else tells where a record
// begins, and when that walk ends inside a record the log is cut back to the
// end of its last whole record. Where the file system refuses the cut-back (an
// append-only file), it completes the record with zero bytes instead, so that
// the records appended after it stay in step. It only ever takes off such a
// tail, fewer than 260 bytes, and only the running recorder calls it: a reader
// may be reading at the same moment, and the play log reader never keeps the
// bytes of a record cut short.
#ifndef PLOG_COMMON_MEND_TORN_RECORD_H_
#define PLOG_COMMON_MEND_TORN_RECORD_H_

#include <cstdint>

#include "common/file_system.h"
#include "common/short_text.h"

enum class TailOutcome {
  Whole,       // the log ends with a whole record (or is empty)
  Mended,      // it ended inside a record and now ends at a whole one
  Unmended,    // it ends inside a record that could not be mended
  Unreadable,  // the log is missing or could not be read to its end
};

// `*end`: where the last whole record ends, unless Unreadable. For Whole and
// Mended that is the end of the log; for Unmended, where the record cut short
// begins.
TailOutcome MendTornRecord(FileSystem& files, const ShortText& path, int64_t* end);

#endif  // PLOG_COMMON_MEND_TORN_RECORD_H_
