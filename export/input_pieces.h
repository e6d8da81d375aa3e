// The pieces an imported history is read in, one at a time through one
// buffer (of at most the longest piece) whatever the file's size: the lines
// of a text (a scrobbler log, JSON Lines), or the values of the JSON array
// that holds a whole export, on one line or pretty-printed over many.
//
//   InputPieces pieces(files, PieceCut::ArrayValues);
//   pieces.Open(name);
//   std::string_view piece;
//   while (pieces.Next(&piece)) Use(piece);
//   pieces.status();  // Ok: read to the end; OpenFailed, AccessFailed
#ifndef PLOG_EXPORT_INPUT_PIECES_H_
#define PLOG_EXPORT_INPUT_PIECES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/scoped_file.h"
#include "common/short_text.h"
#include "common/stream_status.h"

enum class PieceCut {
  // Each line without its LF and a CR before it; a last line without an LF
  // is a line too. Empty lines are pieces.
  Lines,
  // Each value of the array that the file holds, from its first byte to its
  // last: the bytes before the '[', the blanks and commas between values and
  // whatever follows the ']' are no piece.
  ArrayValues,
};

// The longest piece taken: a listen or an entry is far shorter.
constexpr size_t kLongestPiece = size_t{1} << 20;

class InputPieces {
 public:
  InputPieces(FileSystem& files, PieceCut cut, size_t longest = kLongestPiece)
      : files_(files), cut_(cut), longest_(longest) {}

  // Opens the existing file `name`; the status is then Ok or OpenFailed.
  void Open(const ShortText& name);
  // The next piece, valid until the next call; false at the end, or once a
  // call was refused, then false for good.
  bool Next(std::string_view* piece);

  StreamStatus status() const { return status_; }
  uint32_t error_code() const { return error_code_; }
  // Pieces passed over: longer than the longest, or (ArrayValues) a value
  // that the file's end cuts short, or a file that holds no array.
  int64_t damaged() const { return damaged_; }

 private:
  enum class Phase { BeforeArray, BetweenValues, InValue, AfterArray };

  // Moves `scanned_` on through the buffer; true with `*end` where the
  // piece that starts at `start_` ends, and `*next` where the next begins.
  bool FindEnd(size_t* end, size_t* next);
  bool StepArray(char c, size_t at, size_t* end, size_t* next);
  // The value ends at `at`: true, with the scan between values again.
  bool EndValue(size_t at, size_t* end, size_t* next);
  void Fail(StreamStatus status, uint32_t error_code);

  FileSystem& files_;
  const PieceCut cut_;
  const size_t longest_;
  ScopedFile file_;
  std::string buffer_;
  size_t start_ = 0;    // of the piece being cut
  size_t scanned_ = 0;  // bytes before it belong to the piece, or to none yet
  size_t filled_ = 0;
  bool in_piece_ = false;  // ArrayValues: `start_` is a value's first byte
  bool skipping_ = false;  // passing over a piece that is too long
  bool done_ = true;
  StreamStatus status_ = StreamStatus::OpenFailed;
  uint32_t error_code_ = 0;
  int64_t damaged_ = 0;
  // ArrayValues: where the scan stands.
  Phase phase_ = Phase::BeforeArray;
  int depth_ = 0;
  bool in_string_ = false;
  bool escaped_ = false;
};

#endif  // PLOG_EXPORT_INPUT_PIECES_H_
