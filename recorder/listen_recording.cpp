#include "recorder/listen_recording.h"

#include <vector>

#include "common/listen_line.h"
#include "common/listen_log.h"

namespace {

// Enough for the last lines of every player that a recorder can have left
// open, however long their texts.
constexpr int64_t kTailBytes = 4 * static_cast<int64_t>(kLongestListenLine);

}  // namespace

void ListenRecording::Start() {
  MendListenLog(files_, log_);
  // An unreadable log resumes nothing: its listens begin anew.
  std::vector<ListenEvent> tail;
  ReadListenLogTail(files_, log_, kTailBytes, &tail);
  tracker_.Resume(tail, clock_.UtcNow());
}

void ListenRecording::Step(const PlayersNow& players, const RecordWritten* record) {
  tracker_.Step(clock_.UtcNow(), players, record);
}

void ListenRecording::Stop() { tracker_.Stop(clock_.UtcNow()); }

void ListenRecording::Write(const ListenEvent& event) {
  if (log_taken_ || !LogIsOurs()) return;
  EncodeListenEvent(event, &line_);
  const IoResult appended = AppendListenLine(files_, log_, line_);
  // A log that the append made is locked right after it.
  LogIsOurs();
  if (report_ != nullptr) {
    report_->Set(Condition::ListenLogUnappendable, !appended.ok, log_, appended.error_code);
  }
}

bool ListenRecording::LogIsOurs() {
  if (log_lock_ != nullptr && log_lock_->Take(log_) == LogLock::HeldByAnother) log_taken_ = true;
  return !log_taken_;
}
