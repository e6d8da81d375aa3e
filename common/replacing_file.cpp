/*
 * Writes new contents to a temporary file beside the target and renames it over the target on
 * Commit, so the old file stays until then; a device or pipe is written directly. Create comes
 * first, then the writes, then Commit or Discard.
 */
#include "common/replacing_file.h"

IoResult ReplacingFile::Create(const ShortText& name) {
  Discard();
  FileFacts facts;
  IoResult looked = files_.Inspect(name, &facts);
  if (!looked.ok) return looked;
  straight_ = facts.kind == FileKind::DeviceOrPipe;
  if (straight_) return file_.Open(files_, name, OpenMode::WriteStraight);
  // Renaming over a link would replace the link itself, not the file it leads to.
  target_ = files_.LinkTarget(name);
  FileHandle handle;
  IoResult created = files_.CreateBeside(target_, &temporary_, &handle);
  if (created.ok) file_ = ScopedFile(files_, handle);
  return created;
}

IoResult ReplacingFile::WriteAll(std::string_view bytes) { return file_.WriteAll(bytes); }

IoResult ReplacingFile::Commit(bool lasting) {
  IoResult done;
  if (!straight_) {
    // Flushed before the rename, so that the name does not lead to contents still unwritten.
    if (lasting) done = files_.Flush(file_.handle());
    if (done.ok) done = files_.Rename(file_.handle(), temporary_, target_);
    // An empty name tells Discard that there is nothing left to remove.
    if (done.ok) temporary_.clear();
  }
  const bool flushed_in_place = lasting && !straight_ && done.ok;
  IoResult closed = file_.Close();
  // Flushed and in place, the new file is whole whatever its close says; a
  // failure told then would say that the old file stayed.
  if (done.ok && !closed.ok && !flushed_in_place) done = closed;
  if (!done.ok) Discard();
  return done;
}

void ReplacingFile::Discard() {
  file_.Close();
  if (!temporary_.empty()) files_.Remove(temporary_);
  temporary_.clear();
  straight_ = false;
}
