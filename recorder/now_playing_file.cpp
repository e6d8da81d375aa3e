#include "recorder/now_playing_file.h"

#include <string>

#include "common/replacing_file.h"
#include "common/scoped_file.h"

namespace {

// The longest now-playing file kept for a rewrite that fails: far above any
// line, so that a file that is not one is never written back whole.
constexpr size_t kKeptBytes = 4096;

// Whether the open file is the play log `log`, by whatever name; a look that
// is refused counts as the log.
bool IsThePlayLog(FileSystem& files, ScopedFile& file, const ShortText& log) {
  if (log.empty()) return false;
  FileFacts facts, log_facts;
  if (!file.Inspect(&facts).ok || !files.Inspect(log, &log_facts).ok) return true;
  return facts.kind == FileKind::Regular && log_facts.kind == FileKind::Regular &&
         facts.identity == log_facts.identity;
}

// Reads the first bytes of the open file, from its start: what it held.
std::string ReadKept(ScopedFile& file) {
  std::string kept(kKeptBytes, '\0');
  size_t got = 0;
  while (got < kept.size()) {
    IoResult read = file.Read(kept.data() + got, kept.size() - got);
    if (!read.ok || read.bytes == 0) break;
    got += read.bytes;
  }
  kept.resize(got);
  return kept;
}

// Puts `bytes` in the place of the regular file's bytes: written over them
// from the start, the rest cut off after.
IoResult WriteOver(ScopedFile& file, std::string_view bytes) {
  int64_t at = 0;
  IoResult done = file.Seek(0, SeekFrom::Begin, &at);
  if (done.ok) done = file.WriteAll(bytes);
  if (done.ok) done = file.CutBack(static_cast<int64_t>(bytes.size()));
  return done;
}

}  // namespace

IoResult RewriteNowPlaying(FileSystem& files, const ShortText& name, std::string_view line,
                           const ShortText& log, bool follow_link) {
  ScopedFile file;
  IoResult opened =
      file.Open(files, name, follow_link ? OpenMode::RewriteText : OpenMode::RewriteTextHere);
  if (!opened.ok) return opened;
  // Looked at through the open file itself, before a byte is written or cut:
  // no link or name swapped in since can lead the line into the log.
  if (IsThePlayLog(files, file, log)) return IoResult{false, 0, 0};
  FileFacts facts;
  IoResult written = file.Inspect(&facts);
  if (written.ok && facts.kind == FileKind::Regular) {
    // The old line stays until the new one is whole: a full disk keeps it.
    std::string kept = facts.size <= static_cast<int64_t>(kKeptBytes) ? ReadKept(file) : "";
    written = WriteOver(file, line);
    if (!written.ok && facts.size <= static_cast<int64_t>(kKeptBytes)) WriteOver(file, kept);
  } else if (written.ok) {
    written = file.WriteAll(line);
  }
  IoResult closed = file.Close();
  return !written.ok || closed.ok ? written : closed;
}

namespace {

class ReplacingNowPlayingFile : public NowPlayingFile {
 public:
  explicit ReplacingNowPlayingFile(FileSystem& files) : files_(files) {}

  IoResult Replace(const ShortText& name, std::string_view line, const ShortText& log) override {
    FileFacts facts;
    IoResult looked = files_.Inspect(name, &facts);
    // A link is written through only where it stood when the name was first
    // written: one put in its place since is never followed.
    if (name.view() != name_) {
      name_ = std::string(name.view());
      follows_link_ = looked.ok && facts.link;
    }
    // A device, a pipe or a link is written through, never replaced; so is a
    // file of several names, which would otherwise keep the old line under
    // the others.
    bool replaceable =
        looked.ok && !facts.link &&
        (facts.kind == FileKind::Absent || (facts.kind == FileKind::Regular && facts.names == 1));
    if (replaceable) {
      ReplacingFile file(files_);
      if (file.Create(name).ok && file.WriteAll(line).ok && file.Commit(/*lasting=*/false).ok) {
        IoResult done;
        done.bytes = line.size();
        return done;
      }
    }
    return RewriteNowPlaying(files_, name, line, log, follows_link_);
  }

 private:
  FileSystem& files_;
  std::string name_;  // the name last written
  bool follows_link_ = false;
};

}  // namespace

NowPlayingFile& PlatformNowPlayingFile(FileSystem& files) {
  static ReplacingNowPlayingFile file(files);
  return file;
}
