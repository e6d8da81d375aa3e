// AppendingFile: a log opened for one append at its end, as the play log and
// the listen log are: each piece goes out in one write, and one that fails or
// comes up short leaves no piece cut short where the system allows the cut.
// Keeps the outcome of the last call that failed.
#ifndef PLOG_COMMON_APPENDING_FILE_H_
#define PLOG_COMMON_APPENDING_FILE_H_

#include <cstdint>
#include <string_view>

#include "common/file_system.h"
#include "common/scoped_file.h"
#include "common/short_text.h"

class AppendingFile {
 public:
  explicit AppendingFile(FileSystem& files) : files_(files) {}

  // An existing log opened for appending only; failing that, for whatever
  // reason, the second attempt also creates it.
  bool Open(const ShortText& name);
  // The same, but readable where the system allows it (readable() tells):
  // opened for reading and writing, created when absent; failing that, an
  // existing log that may only be written.
  bool OpenReadable(const ShortText& name);
  bool readable() const { return readable_; }

  // The log as it is now, or false where the system cannot tell.
  bool Inspect(FileFacts* facts) { return file_.Inspect(facts).ok; }
  // Moves to the end of the log and gives its size, or -1.
  int64_t SeekToEnd();
  // The byte at `offset` of a readable log, or false.
  bool ReadByteAt(int64_t offset, char* byte);

  // Writes `bytes` at the end of the log of `size` bytes in one write. One
  // that fails or comes up short is cut back to `size`, through a handle of
  // its own (the appending one may not cut); where the system refuses the cut
  // and `complete`, the rest follows instead, so that the piece is whole. True
  // when all of `bytes` is in the log.
  bool WriteWhole(int64_t size, std::string_view bytes, bool complete);

  // The last call refused, or a refusal with the code 0 where none was.
  IoResult Refused() const;

 private:
  bool CutBack(int64_t size);

  FileSystem& files_;
  ShortText name_;
  ScopedFile file_;
  IoResult last_;
  bool readable_ = false;
};

#endif  // PLOG_COMMON_APPENDING_FILE_H_
