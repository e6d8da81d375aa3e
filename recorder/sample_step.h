// SampleStep: the recorder's unit of work, run once a second and once more as
// the final step, which sees the empty title without asking the source.
//
// It compares the current title with LastTitle ("<plog>" at start, so that the
// first step counts as a change); in the UTF-8 form the title as shown counts
// too, for the line only. An unchanged title touches no file and, without a
// listen log, allocates nothing. On a change the now-playing file gets its one
// line (argument 2, the title and argument 3; argument 4 while there is no
// title; then CR LF), through the NowPlayingFile given or else rewritten in
// place in one write; then, for a stored title that changed, is not empty and
// a play log named, one PlayRecord is appended, stamped with the local clock:
// two titles that are stored alike are one play in either form. A now-playing
// file that cannot be written still lets the record be appended, and a lost
// record is never retried, since the change stays taken.
//
// With a ListenRecording, each step then asks the source for every player it
// saw and steps the listen rules with them and the record the step appended;
// the final step stops them.
//
// The OEM form writes the stored title and the arguments as bytes. The UTF-8
// form writes the title as shown and the arguments in UTF-8, with no
// byte-order mark; the play log keeps the stored title all the same.
#ifndef PLOG_RECORDER_SAMPLE_STEP_H_
#define PLOG_RECORDER_SAMPLE_STEP_H_

#include <cstdint>
#include <string>

#include "common/append_play_record.h"
#include "common/clock.h"
#include "common/file_system.h"
#include "common/short_text.h"
#include "recorder/condition_report.h"
#include "recorder/line_form.h"
#include "recorder/listen_recording.h"
#include "recorder/now_playing_file.h"
#include "recorder/play_log_lock.h"
#include "recorder/recorder_arguments.h"
#include "recorder/shown_text.h"
#include "recorder/title_source.h"

// How the now-playing line is written.
struct NowPlayingLine {
  LineForm form = LineForm::Oem;
  // Arguments 2, 3 and 4 in UTF-8, for the UTF-8 form.
  ShownText before_title;
  ShownText after_title;
  ShownText no_title_line;
  // Null: the file is rewritten in place through the step's files.
  NowPlayingFile* file = nullptr;
  // Where not null, told when the two files can and cannot be written.
  ConditionReport* report = nullptr;
};

class SampleStep {
 public:
  // Everything passed in must outlive the step.
  SampleStep(const RecorderArguments& arguments, TitleSource& titles, FileSystem& files,
             Clock& clock, const NowPlayingLine& line = NowPlayingLine())
      : arguments_(arguments), titles_(titles), files_(files), clock_(clock), line_(line) {}

  void Run();
  // The final step, once StopFlag is set.
  void RunFinal();
  // Once, after taking over and before the first step: a play log that ends
  // inside a record is cut back to the end of its last whole record.
  void MendPlayLog();

  // Where not null, taken before each append while not held (a log made by
  // the append is locked right after it); once another recorder holds it the
  // step appends no more and log_taken() is true. Must outlive the step.
  void set_log_lock(PlayLogLock* lock) { log_lock_ = lock; }
  // Also true once the listen recording's log is taken.
  bool log_taken() const { return log_taken_ || (listen_ != nullptr && listen_->log_taken()); }

  // Where not null, stepped after each step and stopped by the final one.
  // Must outlive the step.
  void set_listen_recording(ListenRecording* listen) { listen_ = listen; }

  const ShortText& last_title() const { return last_title_; }

 private:
  // True where it appended a record.
  bool Take(const PlayerTitle& title);
  void StepListens(bool appended);
  void WriteNowPlaying(const ShownText& shown);
  // False once another recorder holds the log's lock.
  bool LogIsOurs();

  const RecorderArguments& arguments_;
  TitleSource& titles_;
  FileSystem& files_;
  Clock& clock_;
  NowPlayingLine line_;
  ShortText last_title_ = "<plog>";
  LogMark log_mark_;  // the log as the last append left it
  ShownText last_shown_;
  PlayLogLock* log_lock_ = nullptr;
  bool log_taken_ = false;
  ListenRecording* listen_ = nullptr;
  PlayersNow players_;  // of the last step, its storage kept
  std::string title_player_key_;
};

#endif  // PLOG_RECORDER_SAMPLE_STEP_H_
