#include "recorder/sample_step.h"

#include <cstring>

#include "common/append_play_record.h"
#include "common/mend_torn_record.h"
#include "recorder/line_form.h"

namespace {

constexpr size_t kLongestLine = LongestLine(LineForm::Oem);

// The now-playing line, built on the stack.
class Line {
 public:
  void Add(const ShortText& text) {
    std::memcpy(bytes_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void AddLineEnd() {
    bytes_[size_++] = '\r';
    bytes_[size_++] = '\n';
  }
  const char* data() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  char bytes_[kLongestLine];
  size_t size_ = 0;
};

}  // namespace

void SampleStep::Run() {
  PlayerTitle title;
  titles_.Read(&title);
  Take(title);
}

void SampleStep::RunFinal() { Take(PlayerTitle()); }

void SampleStep::MendPlayLog() {
  if (!arguments_.play_log.openable || arguments_.play_log.text.empty()) return;
  // An unreadable log leaves the end unknown: the first append looks again.
  MendTornRecord(files_, arguments_.play_log.text, 0, &log_end_);
}

void SampleStep::Take(const PlayerTitle& title) {
  if (title.stored == last_title_) return;
  last_title_ = title.stored;

  WriteNowPlaying();

  if (last_title_.empty() || !arguments_.play_log.openable || arguments_.play_log.text.empty()) {
    return;
  }
  AppendPlayRecord(files_, arguments_.play_log.text, ReadLocalStamp(clock_), last_title_,
                   &log_end_);
}

void SampleStep::WriteNowPlaying() {
  Line line;
  if (last_title_.empty()) {
    line.Add(arguments_.no_title_line);
  } else {
    line.Add(arguments_.before_title);
    line.Add(last_title_);
    line.Add(arguments_.after_title);
  }
  line.AddLineEnd();

  if (!arguments_.now_playing.openable) return;
  FileHandle file;
  if (!files_.Open(arguments_.now_playing.text, OpenMode::CreateText, &file).ok) return;
  // A write that fails or falls short leaves the rest of the line unwritten.
  files_.Write(file, line.data(), line.size());
  files_.Close(file);
}
