// SampleStep: the recorder's unit of work, run once a second and once more as
// the final step, which sees the empty title without asking the source.
//
// It compares the current title with LastTitle ("<plog>" at start, so that the
// first step counts as a change). An unchanged title touches no file and
// allocates nothing. On a change the now-playing file is created afresh and
// given its one line (argument 2, the title and argument 3; argument 4 while
// there is no title; then CR LF) in one write, so that a reader polling it
// finds it blank only for the shortest moment; then, for a title that is not
// empty and a play log named, one PlayRecord is appended, stamped with the
// local clock. Nothing is reported: a now-playing file that cannot be created
// or written still lets the record be appended, and a lost record is never
// retried, since the change stays taken.
#ifndef PLOG_RECORDER_SAMPLE_STEP_H_
#define PLOG_RECORDER_SAMPLE_STEP_H_

#include <cstdint>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/short_text.h"
#include "recorder/recorder_arguments.h"
#include "recorder/title_source.h"

class SampleStep {
 public:
  // Everything passed in must outlive the step.
  SampleStep(const RecorderArguments& arguments, TitleSource& titles, FileSystem& files,
             Clock& clock)
      : arguments_(arguments), titles_(titles), files_(files), clock_(clock) {}

  void Run();
  // The final step, once StopFlag is set.
  void RunFinal();
  // Once, after taking over and before the first step: a play log that ends
  // inside a record is cut back to the end of its last whole record.
  void MendPlayLog();

  const ShortText& last_title() const { return last_title_; }

 private:
  void Take(const PlayerTitle& title);
  void WriteNowPlaying();

  const RecorderArguments& arguments_;
  TitleSource& titles_;
  FileSystem& files_;
  Clock& clock_;
  ShortText last_title_ = "<plog>";
  int64_t log_end_ = -1;  // where the last append left the log's end; -1 unknown
};

#endif  // PLOG_RECORDER_SAMPLE_STEP_H_
