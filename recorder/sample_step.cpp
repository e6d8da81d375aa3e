/*
 * Turns the title the source gives into the now-playing line and, where due, one play record. Run
 * reads the title and Take compares it with the last one, writes the line and tries the append.
 * Take's result goes on to StepListens, so the listen rules hear of a record only in the step that
 * wrote it. Once log_taken_ is set, the line is still written but no record follows.
 */
#include "recorder/sample_step.h"

#include <cstring>

#include "common/append_play_record.h"
#include "common/mend_torn_record.h"
#include "recorder/line_form.h"

namespace {

constexpr size_t kLongestLine = LongestLine(LineForm::Utf8);
static_assert(kLongestLine >= LongestLine(LineForm::Oem));

// The now-playing line, built on the stack.
class Line {
 public:
  // Checks no bounds: the pieces of a line and its CR LF must together fit kLongestLine.
  void Add(std::string_view text) {
    std::memcpy(bytes_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void AddLineEnd() {
    bytes_[size_++] = '\r';
    bytes_[size_++] = '\n';
  }
  std::string_view view() const { return std::string_view(bytes_, size_); }

 private:
  char bytes_[kLongestLine];
  size_t size_ = 0;
};

}  // namespace

void SampleStep::Run() {
  PlayerTitle title;
  titles_.Read(&title);
  const bool appended = Take(title);
  if (listen_ != nullptr) StepListens(appended);
}

void SampleStep::RunFinal() {
  // An empty title can change the line but never appends, so the play log is left alone here.
  Take(PlayerTitle());
  if (listen_ != nullptr) listen_->Stop();
}

void SampleStep::StepListens(bool appended) {
  players_.clear();
  titles_.AddPlayers(&players_);
  if (!appended) {
    listen_->Step(players_, nullptr);
    return;
  }
  // Kept here: the source may give its key from storage of its own.
  title_player_key_ = titles_.TitlePlayerKey();
  // Take has already stored the new title, so last_title_ is the one just appended.
  const RecordWritten record{title_player_key_, last_title_.view()};
  listen_->Step(players_, &record);
}

void SampleStep::MendPlayLog() {
  if (!arguments_.play_log.openable || arguments_.play_log.text.empty()) return;
  // An unreadable log leaves the end unknown: the first append looks again.
  int64_t end = -1;
  MendTornRecord(files_, arguments_.play_log.text, &end);
  log_mark_ = MarkPlayLog(files_, arguments_.play_log.text, end);
}

bool SampleStep::Take(const PlayerTitle& title) {
  const bool utf8 = line_.form == LineForm::Utf8;
  const bool stored_changed = !(title.stored == last_title_);
  if (!stored_changed && (!utf8 || title.shown == last_shown_)) return false;
  // Stored before the line is written, since WriteNowPlaying reads last_title_ to choose its
  // pieces. With an empty first title, "<plog>" differs from it: the no-title line is written and
  // no record.
  last_title_ = title.stored;
  if (utf8) last_shown_ = title.shown;

  WriteNowPlaying(title.shown);

  // A title that changed only as shown is the same play in the log, as in the
  // OEM form: the setting changes the line, never the log.
  if (!stored_changed || last_title_.empty() || !arguments_.play_log.openable ||
      arguments_.play_log.text.empty() || log_taken_ || !LogIsOurs()) {
    return false;
  }
  IoResult appended = AppendPlayRecord(files_, arguments_.play_log.text, ReadLocalStamp(clock_),
                                       last_title_, &log_mark_);
  // The result can be dropped: a lock lost here stays in log_taken_ and stops the next append,
  // while this record still counts.
  LogIsOurs();
  if (line_.report != nullptr) {
    line_.report->Set(Condition::PlayLogUnappendable, !appended.ok, arguments_.play_log.text,
                      appended.error_code);
  }
  return appended.ok;
}

bool SampleStep::LogIsOurs() {
  if (log_lock_ != nullptr && log_lock_->Take(arguments_.play_log.text) == LogLock::HeldByAnother) {
    // Nothing here sets this back, so one refusal lasts for the life of the step.
    log_taken_ = true;
  }
  return !log_taken_;
}

void SampleStep::WriteNowPlaying(const ShownText& shown) {
  Line line;
  if (line_.form == LineForm::Utf8) {
    // The stored title decides in both forms, even where the shown text is not empty.
    if (last_title_.empty()) {
      line.Add(line_.no_title_line.view());
    } else {
      line.Add(line_.before_title.view());
      line.Add(shown.view());
      line.Add(line_.after_title.view());
    }
  } else if (last_title_.empty()) {
    line.Add(arguments_.no_title_line.view());
  } else {
    line.Add(arguments_.before_title.view());
    line.Add(last_title_.view());
    line.Add(arguments_.after_title.view());
  }
  line.AddLineEnd();

  if (!arguments_.now_playing.openable) return;
  const ShortText& name = arguments_.now_playing.text;
  const ShortText& log = arguments_.play_log.text;
  IoResult written = line_.file != nullptr ? line_.file->Replace(name, line.view(), log)
                                           : RewriteNowPlaying(files_, name, line.view(), log);
  if (line_.report != nullptr) {
    line_.report->Set(Condition::NowPlayingUnwritable, !written.ok, name, written.error_code);
  }
}
