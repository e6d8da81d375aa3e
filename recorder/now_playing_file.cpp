#include "recorder/now_playing_file.h"

#include "common/replacing_file.h"
#include "common/scoped_file.h"

IoResult RewriteNowPlaying(FileSystem& files, const ShortText& name, std::string_view line) {
  ScopedFile file;
  IoResult opened = file.Open(files, name, OpenMode::CreateText);
  if (!opened.ok) return opened;
  IoResult written = file.WriteAll(line);
  IoResult closed = file.Close();
  return !written.ok || closed.ok ? written : closed;
}

namespace {

class ReplacingNowPlayingFile : public NowPlayingFile {
 public:
  explicit ReplacingNowPlayingFile(FileSystem& files) : files_(files) {}

  IoResult Replace(const ShortText& name, std::string_view line) override {
    // A device, a pipe or a link is written through, never replaced; so is a
    // file of several names, which would otherwise keep the old line under
    // the others.
    FileFacts facts;
    bool replaceable =
        files_.Inspect(name, &facts).ok && !facts.link &&
        (facts.kind == FileKind::Absent || (facts.kind == FileKind::Regular && facts.names == 1));
    if (replaceable) {
      ReplacingFile file(files_);
      if (file.Create(name).ok && file.WriteAll(line).ok && file.Commit(/*lasting=*/false).ok) {
        IoResult done;
        done.bytes = line.size();
        return done;
      }
    }
    return RewriteNowPlaying(files_, name, line);
  }

 private:
  FileSystem& files_;
};

}  // namespace

NowPlayingFile& PlatformNowPlayingFile(FileSystem& files) {
  static ReplacingNowPlayingFile file(files);
  return file;
}
