#include "common/listen_log.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/appending_file.h"
#include "common/listen_line.h"

namespace {

// How every header starts, whatever its version.
constexpr std::string_view kHeaderStart = "{\"format\":\"plog listen log\",";
// The first line looked at by the check: a header is far shorter.
constexpr size_t kHeaderLookBytes = 4096;
// The mend looks back for the last LF in steps of this.
constexpr size_t kBackStep = 4096;

// Reads into `buffer` from the file's position until it is full or the file
// ends; the bytes read, or -1 where a read was refused.
int64_t ReadUpTo(ScopedFile& file, char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    IoResult read = file.Read(buffer + got, size - got);
    if (!read.ok) return -1;
    if (read.bytes == 0) break;
    got += read.bytes;
  }
  return static_cast<int64_t>(got);
}

// Where the last line ends in the log of `size` bytes: after its last LF, 0
// where it has none; -1 where no LF lies within the longest line from the
// end or a read was refused.
int64_t LastLineEnd(ScopedFile& file, int64_t size) {
  char buffer[kBackStep];
  int64_t at = size;
  int64_t position = 0;
  while (at > 0 && size - at < static_cast<int64_t>(kLongestListenLine)) {
    const int64_t step = std::min<int64_t>(at, kBackStep);
    at -= step;
    if (!file.Seek(at, SeekFrom::Begin, &position).ok ||
        ReadUpTo(file, buffer, static_cast<size_t>(step)) != step) {
      return -1;
    }
    const size_t lf = std::string_view(buffer, static_cast<size_t>(step)).rfind('\n');
    if (lf != std::string_view::npos) return at + static_cast<int64_t>(lf) + 1;
  }
  return at == 0 && size <= static_cast<int64_t>(kLongestListenLine) ? 0 : -1;
}

}  // namespace

ListenLogCheck CheckListenLog(FileSystem& files, const ShortText& name) {
  FileFacts facts;
  if (!files.Inspect(name, &facts).ok) return ListenLogCheck::Unreadable;
  if (facts.kind == FileKind::Absent) return ListenLogCheck::Usable;
  if (facts.kind != FileKind::Regular) return ListenLogCheck::Refused;
  if (facts.size == 0) return ListenLogCheck::Usable;

  ScopedFile file;
  if (!file.Open(files, name, OpenMode::ReadExisting).ok) return ListenLogCheck::Unreadable;
  std::string head(kHeaderLookBytes, '\0');
  const int64_t got = ReadUpTo(file, head.data(), head.size());
  if (got < 0) return ListenLogCheck::Unreadable;
  head.resize(static_cast<size_t>(got));
  const size_t lf = head.find('\n');
  if (lf == std::string::npos) {
    // A header cut short: the log holds nothing else.
    const size_t same = std::min(head.size(), kHeaderStart.size());
    return got < facts.size || head.compare(0, same, kHeaderStart, 0, same) != 0
               ? ListenLogCheck::Refused
               : ListenLogCheck::Usable;
  }
  ListenEvent unused;
  return DecodeListenLine(std::string_view(head).substr(0, lf), &unused) == ListenLine::Header
             ? ListenLogCheck::Usable
             : ListenLogCheck::Refused;
}

TailOutcome MendListenLog(FileSystem& files, const ShortText& name) {
  ScopedFile reading;
  int64_t size = -1;
  if (!reading.Open(files, name, OpenMode::ReadExisting).ok ||
      !reading.Seek(0, SeekFrom::End, &size).ok) {
    return TailOutcome::Unreadable;
  }
  if (size == 0) return TailOutcome::Whole;
  char last = 0;
  int64_t position = 0;
  if (!reading.Seek(size - 1, SeekFrom::Begin, &position).ok || reading.Read(&last, 1).bytes != 1) {
    return TailOutcome::Unreadable;
  }
  if (last == '\n') return TailOutcome::Whole;
  const int64_t end = LastLineEnd(reading, size);
  reading.Close();
  if (end < 0) return TailOutcome::Unmended;

  ScopedFile writing;
  int64_t now = -1;
  // A log that changed since it was read is left for the next look.
  if (!writing.Open(files, name, OpenMode::MendExisting).ok ||
      !writing.Seek(0, SeekFrom::End, &now).ok || now != size) {
    return TailOutcome::Unmended;
  }
  if (writing.CutBack(end).ok) return TailOutcome::Mended;
  IoResult written = writing.Write("\n", 1);
  return written.ok && written.bytes == 1 ? TailOutcome::Mended : TailOutcome::Unmended;
}

IoResult AppendListenLine(FileSystem& files, const ShortText& name, std::string_view line) {
  AppendingFile log(files);
  if (!log.OpenReadable(name)) return log.Refused();
  int64_t size = log.SeekToEnd();
  if (size < 0) return log.Refused();
  std::string joined;
  if (size == 0) {
    std::string header;
    EncodeListenHeader(&header);
    // A header cut short would refuse the log at the next start: one that
    // cannot be cut back is completed.
    if (!log.WriteWhole(0, header, /*complete=*/true)) return log.Refused();
    size = static_cast<int64_t>(header.size());
  } else if (char last = 0; !log.ReadByteAt(size - 1, &last) || last != '\n') {
    // An LF too many where the end cannot be read only makes an empty line.
    joined.push_back('\n');
    joined.append(line);
    line = joined;
    if ((size = log.SeekToEnd()) < 0) return log.Refused();
  }
  if (!log.WriteWhole(size, line, /*complete=*/false)) return log.Refused();
  IoResult appended;
  appended.bytes = line.size();
  return appended;
}

void ListenLogReader::Open(const ShortText& name, int64_t from, int64_t to) {
  status_ = StreamStatus::Ok;
  error_code_ = 0;
  damaged_ = 0;
  size_ = 0;
  offset_ = 0;
  to_ = to;
  start_ = scanned_ = filled_ = 0;
  skipping_ = before_ = false;
  done_ = false;
  buffer_.resize(kLongestListenLine);
  IoResult opened = file_.Open(files_, name, OpenMode::ReadExisting);
  if (!opened.ok) return Fail(StreamStatus::OpenFailed, opened.error_code);
  FileFacts facts;
  size_ = file_.Inspect(&facts).ok ? facts.size : 0;
  if (from > 0) {
    // The byte before `from` tells whether a line begins there.
    int64_t position = 0;
    IoResult sought = file_.Seek(from - 1, SeekFrom::Begin, &position);
    if (!sought.ok) return Fail(StreamStatus::AccessFailed, sought.error_code);
    offset_ = from - 1;
    skipping_ = before_ = true;
  }
}

void ListenLogReader::Fail(StreamStatus status, uint32_t error_code) {
  done_ = true;
  file_.Close();
  if (status_ != StreamStatus::Ok) return;  // the first failure stands
  status_ = status;
  error_code_ = error_code;
}

template <typename Event>
bool ListenLogReader::NextOf(Event* event) {
  std::string_view line;
  while (NextLine(&line)) {
    switch (DecodeListenLine(line, event)) {
      case ListenLine::Event: return true;
      case ListenLine::Damaged: ++damaged_; break;
      case ListenLine::Header:
      case ListenLine::Other: break;
    }
  }
  return false;
}

bool ListenLogReader::Next(ListenEvent* event) { return NextOf(event); }

bool ListenLogReader::Next(ListenEventView* event) { return NextOf(event); }

bool ListenLogReader::NextLine(std::string_view* line) {
  while (!done_) {
    if (!skipping_ && offset_ + static_cast<int64_t>(start_) >= to_) {
      Fail(StreamStatus::Ok, 0);  // the next line is another range's
      break;
    }
    const char* begin = buffer_.data();
    const void* lf = std::memchr(begin + scanned_, '\n', filled_ - scanned_);
    if (lf != nullptr) {
      const size_t end = static_cast<size_t>(static_cast<const char*>(lf) - begin);
      *line = std::string_view(begin + start_, end - start_);
      start_ = scanned_ = end + 1;
      before_ = false;
      if (!std::exchange(skipping_, false)) return true;
      continue;
    }
    scanned_ = filled_;
    if (filled_ == buffer_.size() && start_ == 0) {
      // No line of a writer is this long: passed over up to its LF.
      if (!skipping_) ++damaged_;
      skipping_ = true;
      offset_ += static_cast<int64_t>(filled_);
      scanned_ = filled_ = 0;
    } else if (filled_ == buffer_.size()) {
      std::memmove(buffer_.data(), begin + start_, filled_ - start_);
      offset_ += static_cast<int64_t>(start_);
      filled_ -= start_;
      scanned_ = filled_;
      start_ = 0;
    }
    IoResult read = file_.Read(buffer_.data() + filled_, buffer_.size() - filled_);
    if (!read.ok) {
      Fail(StreamStatus::AccessFailed, read.error_code);
    } else if (read.bytes == 0) {
      // The end of the log; bytes after its last LF are a line still being
      // written or cut short, which belongs to the range it began in.
      Fail(filled_ > start_ && !before_ ? StreamStatus::ReadShort : StreamStatus::Ok, 0);
    } else {
      filled_ += read.bytes;
    }
  }
  return false;
}

StreamStatus ReadListenLogTail(FileSystem& files, const ShortText& name, int64_t max_bytes,
                               std::vector<ListenEvent>* events) {
  FileFacts facts;
  int64_t from = 0;
  if (files.Inspect(name, &facts).ok && facts.kind == FileKind::Regular) {
    from = std::max<int64_t>(0, facts.size - max_bytes);
  }
  ListenLogReader reader(files);
  reader.Open(name, from);
  ListenEvent event;
  while (reader.Next(&event)) events->push_back(event);
  return reader.status();
}
