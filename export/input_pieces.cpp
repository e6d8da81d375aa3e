/*
 * Cuts a file into pieces within one growing buffer. Next() asks FindEnd() where the piece at
 * `start_` ends; when the buffered bytes do not tell, it makes room, reads more and scans on from
 * `scanned_`. Lines end at an LF, array values where StepArray() says so, one byte at a time. The
 * state of that scan lives in members, so a value may span several reads. Until Open() is called,
 * Next() returns false.
 */
#include "export/input_pieces.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The buffer grows from this up to the longest piece where one needs it.
constexpr size_t kFirstBufferBytes = 65536;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A byte of the byte-order mark EF BB BF that some programs write first.
bool InByteOrderMark(char c) { return c == '\xEF' || c == '\xBB' || c == '\xBF'; }

}  // namespace

void InputPieces::Open(const ShortText& name) {
  status_ = StreamStatus::Ok;
  error_code_ = 0;
  damaged_ = 0;
  start_ = scanned_ = filled_ = 0;
  in_piece_ = skipping_ = false;
  done_ = false;
  phase_ = Phase::BeforeArray;
  depth_ = 0;
  in_string_ = escaped_ = false;
  buffer_.resize(std::min(longest_, kFirstBufferBytes));
  IoResult opened = file_.Open(files_, name, OpenMode::ReadExisting);
  if (!opened.ok) Fail(StreamStatus::OpenFailed, opened.error_code);
}

// Also ends a good run: Next() passes Ok, which closes the file and, on later calls, leaves an
// AccessFailed as it was.
void InputPieces::Fail(StreamStatus status, uint32_t error_code) {
  done_ = true;
  file_.Close();
  if (status_ != StreamStatus::Ok) return;  // the first failure stands
  status_ = status;
  error_code_ = error_code;
}

bool InputPieces::Next(std::string_view* piece) {
  while (!done_) {
    size_t end = 0, next = 0;
    if (FindEnd(&end, &next)) {
      std::string_view found(buffer_.data() + start_, end - start_);
      start_ = scanned_ = next;
      in_piece_ = false;
      if (std::exchange(skipping_, false)) continue;
      if (cut_ == PieceCut::Lines && !found.empty() && found.back() == '\r') {
        found.remove_suffix(1);
      }
      *piece = found;
      return true;
    }
    if (phase_ == Phase::AfterArray) break;
    if (filled_ == buffer_.size()) {
      // A buffer filled by one piece doubles, 65536 to 131072 and on up to `longest_`; a piece
      // that starts further in is moved to the front instead. Either may move the bytes, so a
      // returned piece lasts only until the next call.
      if (start_ == 0 && buffer_.size() < longest_) {
        buffer_.resize(std::min(longest_, 2 * buffer_.size()));
      } else if (start_ == 0) {
        // No piece of an export is this long: passed over up to its end.
        if (!skipping_) ++damaged_;
        skipping_ = true;
        // Only the bytes go: phase, depth and string state stay, so the scan still finds where the
        // piece really ends.
        scanned_ = filled_ = 0;
      } else {
        std::memmove(buffer_.data(), buffer_.data() + start_, filled_ - start_);
        filled_ -= start_;
        scanned_ -= start_;
        start_ = 0;
      }
    }
    IoResult read = file_.Read(buffer_.data() + filled_, buffer_.size() - filled_);
    if (!read.ok) {
      Fail(StreamStatus::AccessFailed, read.error_code);
      return false;
    }
    if (read.bytes > 0) {
      filled_ += read.bytes;
      continue;
    }
    // The end of the file.
    done_ = true;
    const bool cut_short = cut_ == PieceCut::Lines ? filled_ > start_ : in_piece_;
    // A value still open at the end counts as damaged, even a bare number: in `[1, 23` the 23 may
    // have lost digits. So does a file where no '[' came, such as an empty one.
    if (cut_ == PieceCut::ArrayValues && (cut_short || phase_ == Phase::BeforeArray) &&
        !skipping_) {
      ++damaged_;
    }
    if (cut_ == PieceCut::Lines && cut_short && !skipping_) {
      *piece = std::string_view(buffer_.data() + start_, filled_ - start_);
      if (piece->back() == '\r') piece->remove_suffix(1);
      Fail(StreamStatus::Ok, 0);
      return true;
    }
  }
  Fail(StreamStatus::Ok, 0);
  return false;
}

bool InputPieces::FindEnd(size_t* end, size_t* next) {
  if (cut_ == PieceCut::Lines) {
    const char* begin = buffer_.data();
    const void* lf = std::memchr(begin + scanned_, '\n', filled_ - scanned_);
    if (lf == nullptr) {
      scanned_ = filled_;
      return false;
    }
    *end = static_cast<size_t>(static_cast<const char*>(lf) - begin);
    *next = *end + 1;
    return true;
  }
  for (; scanned_ < filled_; ++scanned_) {
    if (StepArray(buffer_[scanned_], scanned_, end, next)) return true;
    if (phase_ == Phase::AfterArray) return false;
  }
  return false;
}

// In `[{"a":1}, 2]` the brace at 7 brings the depth back to 0, so the first value ends at 8, just
// past it. The 2 ends at 11, before the ']', which is left for the next scan to close the array
// with.
bool InputPieces::StepArray(char c, size_t at, size_t* end, size_t* next) {
  switch (phase_) {
    case Phase::BeforeArray:
      if (c == '[') {
        phase_ = Phase::BetweenValues;
      } else if (!IsBlank(c) && !InByteOrderMark(c)) {
        phase_ = Phase::AfterArray;  // a file that holds no array
        if (!skipping_) ++damaged_;
      }
      start_ = at + 1;
      return false;
    case Phase::BetweenValues:
      if (IsBlank(c) || c == ',') {
        start_ = at + 1;
        return false;
      }
      if (c == ']') {
        phase_ = Phase::AfterArray;
        start_ = at + 1;
        return false;
      }
      // The same byte goes on to the code below, where an opening bracket or quote must be
      // counted.
      phase_ = Phase::InValue;
      start_ = at;
      in_piece_ = true;
      depth_ = 0;
      in_string_ = escaped_ = false;
      break;
    case Phase::InValue: break;
    case Phase::AfterArray: return false;
  }
  if (in_string_) {
    if (escaped_) {
      escaped_ = false;
    } else if (c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      in_string_ = false;
      if (depth_ == 0) return EndValue(at + 1, end, next);
    }
    return false;
  }
  if (c == '"') {
    in_string_ = true;
  } else if (c == '{' || c == '[') {
    ++depth_;
  } else if (depth_ == 0 && (c == ']' || c == ',' || IsBlank(c))) {
    return EndValue(at, end, next);  // a value of no brackets ends before it
  } else if (c == '}' || c == ']') {
    if (depth_ > 0 && --depth_ == 0) return EndValue(at + 1, end, next);
  }
  return false;
}

bool InputPieces::EndValue(size_t at, size_t* end, size_t* next) {
  phase_ = Phase::BetweenValues;
  *end = *next = at;
  return true;
}
