#include "recorder/now_playing_file.h"

IoResult RewriteNowPlaying(FileSystem& files, const ShortText& name, std::string_view line) {
  FileHandle file;
  IoResult opened = files.Open(name, OpenMode::CreateText, &file);
  if (!opened.ok) return opened;
  IoResult written = files.Write(file, line.data(), line.size());
  if (written.ok && written.bytes < line.size()) {
    written.ok = false;
    written.error_code = 0;
  }
  IoResult closed = files.Close(file);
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
