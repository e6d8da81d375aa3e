// ListenRecording: the listen log of one run of the recorder. Owns the listen
// rules (ListenTracker) and appends each line they make to the log, in one
// write, at the moment the step makes it. A line that cannot be appended is
// dropped, as a lost play-log record is: the rules go on, and the user is
// told through the ConditionReport given. Nothing else is ever changed in
// the log but a last line cut short, which Start mends.
#ifndef PLOG_RECORDER_LISTEN_RECORDING_H_
#define PLOG_RECORDER_LISTEN_RECORDING_H_

#include <string>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/listen_event.h"
#include "common/short_text.h"
#include "recorder/condition_report.h"
#include "recorder/listen_sink.h"
#include "recorder/listen_tracker.h"
#include "recorder/play_log_lock.h"
#include "recorder/player_now.h"

class ListenRecording : public ListenSink {
 public:
  // `log`: the listen log's name, not empty. Everything passed in must
  // outlive this object; `report` may be null.
  ListenRecording(const ShortText& log, FileSystem& files, Clock& clock,
                  ConditionReport* report = nullptr)
      : log_(log), files_(files), clock_(clock), report_(report), tracker_(*this) {}

  // Once, after the hand-over and before the first step: mends a last line
  // cut short and reads the log's end back, so that a listen that the
  // recorder before this one left open goes on.
  void Start();
  // One step: what every player does now, and the play-log record that the
  // step wrote (null for none).
  void Step(const PlayersNow& players, const RecordWritten* record);
  // The recorder stops: each open listen gets its played time so far.
  void Stop();

  // Where not null, the lock that keeps two recorders apart is taken on the
  // listen log (a run without a play log), before each append while not held;
  // once another recorder holds it nothing more is appended and log_taken()
  // is true. Must outlive this object.
  void set_log_lock(PlayLogLock* lock) { log_lock_ = lock; }
  bool log_taken() const { return log_taken_; }

  void Write(const ListenEvent& event) override;

 private:
  // False once another recorder holds the log's lock.
  bool LogIsOurs();

  const ShortText log_;
  FileSystem& files_;
  Clock& clock_;  // its UtcNow()
  ConditionReport* report_;
  ListenTracker tracker_;
  std::string line_;  // the line being appended, its storage kept
  PlayLogLock* log_lock_ = nullptr;
  bool log_taken_ = false;
};

#endif  // PLOG_RECORDER_LISTEN_RECORDING_H_
