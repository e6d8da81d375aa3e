// ScopedFile: the one owner of a file opened through a FileSystem.
//
// It closes the file when it goes, and Close tells what the close gave (a
// write that only the close reports as failed, on a full disk). It moves but
// never copies, so every open file has exactly one owner.
#ifndef PLOG_COMMON_SCOPED_FILE_H_
#define PLOG_COMMON_SCOPED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/file_system.h"
#include "common/short_text.h"

class ScopedFile {
 public:
  ScopedFile() = default;
  // Owns `handle`, an open file of `files` (which must outlive it).
  ScopedFile(FileSystem& files, FileHandle handle) : files_(&files), handle_(handle) {}
  ~ScopedFile() { Close(); }
  ScopedFile(ScopedFile&& other) noexcept;
  ScopedFile& operator=(ScopedFile&& other) noexcept;
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

  // Closes what this held, then opens `name` (FileSystem::Open); on a
  // refusal this holds nothing.
  IoResult Open(FileSystem& files, const ShortText& name, OpenMode mode);

  bool is_open() const { return files_ != nullptr; }
  FileHandle handle() const { return handle_; }

  // FileSystem's calls on the file held, which must be open.
  IoResult Read(void* buffer, size_t size) { return files_->Read(handle_, buffer, size); }
  IoResult Write(const void* data, size_t size) { return files_->Write(handle_, data, size); }
  // Writes all of `bytes` (common/write_all.h).
  IoResult WriteAll(std::string_view bytes);
  IoResult Seek(int64_t offset, SeekFrom from, int64_t* position) {
    return files_->Seek(handle_, offset, from, position);
  }
  IoResult CutBack(int64_t size) { return files_->CutBack(handle_, size); }
  IoResult Inspect(FileFacts* facts) { return files_->InspectOpen(handle_, facts); }

  // Closes the file, if one is held; what the system gave. Holds nothing after.
  IoResult Close();

 private:
  FileSystem* files_ = nullptr;  // null: nothing held
  FileHandle handle_;
};

#endif  // PLOG_COMMON_SCOPED_FILE_H_
