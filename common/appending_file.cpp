/*
 * Appends bytes so that a write cut short is taken back or, on request, finished. SeekToEnd gives
 * the size that WriteWhole cuts back to, and last_ keeps the result Refused reports.
 */
#include "common/appending_file.h"

bool AppendingFile::Open(const ShortText& name) {
  name_ = name;
  readable_ = false;
  return file_.Open(files_, name, OpenMode::WriteExisting).ok ||
         (last_ = file_.Open(files_, name, OpenMode::ReadWriteAlways)).ok;
}

bool AppendingFile::OpenReadable(const ShortText& name) {
  name_ = name;
  readable_ = (last_ = file_.Open(files_, name, OpenMode::ReadWriteAlways)).ok;
  return readable_ || (last_ = file_.Open(files_, name, OpenMode::WriteExisting)).ok;
}

int64_t AppendingFile::SeekToEnd() {
  int64_t size = -1;
  if (!(last_ = file_.Seek(0, SeekFrom::End, &size)).ok) return -1;
  return size;
}

// False without a readable open; a failure here leaves last_ untouched.
bool AppendingFile::ReadByteAt(int64_t offset, char* byte) {
  int64_t position = 0;
  return readable_ && file_.Seek(offset, SeekFrom::Begin, &position).ok &&
         file_.Read(byte, 1).bytes == 1;
}

bool AppendingFile::WriteWhole(int64_t size, std::string_view bytes, bool complete) {
  IoResult written = file_.Write(bytes.data(), bytes.size());
  if (written.ok && written.bytes == bytes.size()) return true;
  last_ = written;
  // If 8 of 20 bytes went out, a successful cut-back returns false; if it fails and complete is
  // set, the other 12 follow.
  if (written.bytes == 0 || CutBack(size) || !complete) return false;
  return file_.WriteAll(bytes.substr(written.bytes)).bytes == bytes.size() - written.bytes;
}

IoResult AppendingFile::Refused() const {
  IoResult refused = last_;
  // A short write can leave last_ with ok still true.
  refused.ok = false;
  return refused;
}

bool AppendingFile::CutBack(int64_t size) {
  ScopedFile cutter;
  return cutter.Open(files_, name_, OpenMode::MendExisting).ok && cutter.CutBack(size).ok;
}
