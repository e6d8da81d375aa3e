// The listen log as a file (docs/listen-log.md): its check and mend at the
// recorder's start, the append of one line, and its reading.
//
// Only the running recorder writes the log, each line in one write at its end;
// readers may read at the same moment. A line cut short at the end (a crash,
// a full disk) is never taken for an event: readers stop quietly before it,
// and the recorder mends it when it starts. A damaged line anywhere else is
// skipped, and the reader goes on at the next LF.
#ifndef PLOG_COMMON_LISTEN_LOG_H_
#define PLOG_COMMON_LISTEN_LOG_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/listen_event.h"
#include "common/listen_line.h"
#include "common/mend_torn_record.h"
#include "common/scoped_file.h"
#include "common/short_text.h"
#include "common/stream_status.h"

enum class ListenLogCheck {
  Usable,      // absent, empty, or it starts with the header line (or is a
               // header cut short, with nothing after it)
  Refused,     // something else: a folder, a device or pipe, or other bytes
               // (a play log, any other file), which the recorder must not
               // append to
  Unreadable,  // the system refused to look or to read
};

// Whether the recorder may take `name` as its listen log. Only looks.
ListenLogCheck CheckListenLog(FileSystem& files, const ShortText& name);

// Ends the log at `name` with a whole line: a last line without its LF is cut
// back to the end of the line before it, or, where the file system refuses
// the cut (an append-only file), ended by an LF, so that the text cut short
// becomes one damaged line. A tail longer than any line is no line of the
// recorder's and stays. Whole: it ended with an LF (or was empty); Mended;
// Unmended: it still ends without one; Unreadable: missing or unreadable.
TailOutcome MendListenLog(FileSystem& files, const ShortText& name);

// Appends `line`, one whole line (EncodeListenEvent), to the log at `name`,
// created when absent: an empty log gets the header first. Each goes out in
// one write. A log that does not end with an LF (a line of an earlier append
// cut short) gets one before the line, so no line ever runs into another.
//
// Gives the last call that failed, or a refusal with the code 0 (a write that
// came up short); then the line is dropped and no earlier line is lost: a
// short write is cut back to where the line began, or where the file system
// refuses the cut, left to be ended by the next append's LF.
IoResult AppendListenLine(FileSystem& files, const ShortText& name, std::string_view line);

// Walks a listen log line by line through one buffer of kLongestListenLine
// bytes, whatever the log's size. The header and the events of unknown kinds
// are passed over; damaged lines are skipped and counted, a line longer than
// any line a writer gives too.
//
//   ListenLogReader reader(files);
//   reader.Open(name);
//   ListenEvent event;
//   while (reader.Next(&event)) Use(event);
//   reader.status();  // Ok: read to the end; ReadShort: the log ends inside a
//                     // line, which was passed over; OpenFailed, AccessFailed
class ListenLogReader {
 public:
  explicit ListenLogReader(FileSystem& files) : files_(files) {}

  // Opens the existing log at `name`; the walk takes the lines that begin at
  // or after byte `from` and before byte `to`, so that readers of ranges that
  // meet take each line once. The status is then Ok or OpenFailed; a range
  // ends Ok before its first line at or after `to`, and a line cut short at
  // the end of the log is ReadShort only in the range where it begins.
  void Open(const ShortText& name, int64_t from = 0, int64_t to = INT64_MAX);
  // The next event, or false at the end, before a last line cut short, or
  // once a call was refused; then false for good.
  bool Next(ListenEvent* event);
  // The same with the texts seen in the line, valid until the next call.
  bool Next(ListenEventView* event);

  // The next whole line as it stands, without its LF and not decoded, valid
  // until the next call; a line longer than any writer's is passed over and
  // counted damaged. Next takes the same lines.
  bool NextLine(std::string_view* line);

  StreamStatus status() const { return status_; }
  uint32_t error_code() const { return error_code_; }
  // Damaged lines skipped so far.
  int64_t damaged() const { return damaged_; }
  // The log's size when it was opened; 0 where it is not known.
  int64_t size() const { return size_; }

 private:
  void Fail(StreamStatus status, uint32_t error_code);
  template <typename Event>
  bool NextOf(Event* event);

  FileSystem& files_;
  ScopedFile file_;
  std::string buffer_;
  int64_t offset_ = 0;  // the log's byte at buffer_[0]
  int64_t to_ = 0;
  size_t start_ = 0;    // of the bytes not yet taken
  size_t scanned_ = 0;  // up to here they hold no LF
  size_t filled_ = 0;
  bool skipping_ = false;  // passing over a line, up to its LF
  bool before_ = false;    // that line began before the range
  bool done_ = true;
  StreamStatus status_ = StreamStatus::OpenFailed;
  uint32_t error_code_ = 0;
  int64_t damaged_ = 0;
  int64_t size_ = 0;
};

// The events of the whole lines that begin within the last `max_bytes` of the
// log at `name`, appended to `*events` in the log's order: what the recorder
// needs at its start. The status as ListenLogReader::status gives it.
StreamStatus ReadListenLogTail(FileSystem& files, const ShortText& name, int64_t max_bytes,
                               std::vector<ListenEvent>* events);

#endif  // PLOG_COMMON_LISTEN_LOG_H_
