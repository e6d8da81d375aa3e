// ReplacingFile: gives a file new contents in one step, so that a reader
// finds either the old bytes or the new ones, never a part.
//
// The bytes go into a new file beside the name that a write reaches (links
// followed), which Commit then renames over it; a device or a pipe is written
// straight, since a rename would put a plain file in its place. A file that
// is not committed is removed when the ReplacingFile goes; a run killed
// before the commit leaves nothing: the new file is unnamed on Linux where
// the file system makes unnamed files, and on Windows (plgXXXX.tmp) it is
// deleted with its handle. Only a Linux file system without unnamed files
// can be left one new file (NAME.XXXXXX).
#ifndef PLOG_COMMON_REPLACING_FILE_H_
#define PLOG_COMMON_REPLACING_FILE_H_

#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/scoped_file.h"
#include "common/short_text.h"

class ReplacingFile {
 public:
  explicit ReplacingFile(FileSystem& files) : files_(files) {}
  ~ReplacingFile() { Discard(); }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Begins to replace `name`: the new file is made (FileSystem::CreateBeside,
  // which refuses a read-only file), or a device or pipe is opened.
  IoResult Create(const ShortText& name);
  // Writes all of `bytes` to the new file (see WriteAll).
  IoResult WriteAll(std::string_view bytes);
  // Puts the new file in the place of the name; with `lasting`, once its
  // bytes are on the disk, so that a crash after it cannot leave less than
  // the old file held. A device or pipe is only closed. A failure leaves the
  // old file as it was; a close refused after a lasting replacement is none.
  IoResult Commit(bool lasting);

  bool straight() const { return straight_; }

 private:
  void Discard();

  FileSystem& files_;
  std::string target_;     // the name that a write reaches
  std::string temporary_;  // the new file's own name; empty for an unnamed one
  ScopedFile file_;
  bool straight_ = false;  // a device or pipe, written straight
};

#endif  // PLOG_COMMON_REPLACING_FILE_H_
