#include "recorder/now_playing_file.h"

#include "common/scoped_file.h"

IoResult RewriteNowPlaying(FileSystem& files, const ShortText& name, std::string_view line) {
  ScopedFile file;
  IoResult opened = file.Open(files, name, OpenMode::CreateText);
  if (!opened.ok) return opened;
  IoResult written = file.Write(line.data(), line.size());
  if (written.ok && written.bytes < line.size()) {
    written.ok = false;
    written.error_code = 0;
  }
  IoResult closed = file.Close();
  return !written.ok || closed.ok ? written : closed;
}

namespace {

class ReplacingNowPlayingFile : public NowPlayingFile {
 public:
  explicit ReplacingNowPlayingFile(FileSystem& files) : files_(files) {}

  IoResult Replace(const ShortText& name, std::string_view line) override {
    if (!ReplaceByRename(name, line)) return RewriteNowPlaying(files_, name, line);
    IoResult done;
    done.bytes = line.size();
    return done;
  }

 private:
  FileSystem& files_;
};

}  // namespace

NowPlayingFile& PlatformNowPlayingFile(FileSystem& files) {
  static ReplacingNowPlayingFile file(files);
  return file;
}
