/*
 * Treats a non-null files_ as the only mark of ownership: a move or a close sets that pointer to
 * null in the owner that gives the file up, so the handle is closed once.
 */
#include "common/scoped_file.h"

#include <utility>

#include "common/write_all.h"

ScopedFile::ScopedFile(ScopedFile&& other) noexcept
    : files_(std::exchange(other.files_, nullptr)), handle_(other.handle_) {}

ScopedFile& ScopedFile::operator=(ScopedFile&& other) noexcept {
  if (this != &other) {
    Close();
    files_ = std::exchange(other.files_, nullptr);
    handle_ = other.handle_;
  }
  return *this;
}

IoResult ScopedFile::Open(FileSystem& files, const ShortText& name, OpenMode mode) {
  Close();
  FileHandle handle;
  IoResult opened = files.Open(name, mode, &handle);
  // The temporary's destructor closes nothing, since the move has emptied it.
  if (opened.ok) *this = ScopedFile(files, handle);
  return opened;
}

IoResult ScopedFile::Close() {
  if (files_ == nullptr) return IoResult{};
  return std::exchange(files_, nullptr)->Close(handle_);
}

IoResult ScopedFile::WriteAll(std::string_view bytes) {
  return ::WriteAll(*files_, handle_, bytes);
}
