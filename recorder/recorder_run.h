// The recorder from start to exit: serves the stop command, hands over from a
// running recorder, creates the StopEvent and samples once a second until the
// event is signalled, then runs the final step. Returns the exit code and
// exits nowhere else; shows nothing but, on the ErrorLines given, why a start
// is refused with kExitNoArguments, kExitUnsafeFiles or kExitCannotCreate,
// why a run ends with kExitCannotCreate, and, where asked, that it took over.
#ifndef PLOG_RECORDER_RECORDER_RUN_H_
#define PLOG_RECORDER_RECORDER_RUN_H_

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "recorder/code_page.h"
#include "recorder/condition_report.h"
#include "recorder/error_lines.h"
#include "recorder/line_form.h"
#include "recorder/now_playing_file.h"
#include "recorder/play_log_lock.h"
#include "recorder/stop_event.h"
#include "recorder/title_source.h"

// Exit codes of plogd.
constexpr int kExitStopped = 0;         // stopped through the StopEvent after the final step
constexpr int kExitNoRecorder = 252;    // stop command, but no recorder is running
constexpr int kExitCannotCreate = 253;  // no StopEvent, or another recorder has the play log
constexpr int kExitSignalled = 254;     // stop command, and the running recorder was signalled
constexpr int kExitNoArguments = 255;   // no arguments at all
constexpr int kExitUnsafeFiles = 255;   // a file or a stream could cost the play log

// What the recorder needs from the operating system.
struct RecorderPlatform {
  StopEvent& stop_event;
  TitleSource& titles;  // asked once a step, never in the final step
  FileSystem& files;
  Clock& clock;                        // the play log's stamps and the listen log's moments
  CodePage& code_page;                 // the arguments for the UTF-8 line, file names
  NowPlayingFile& now_playing;         // replaces the now-playing file's line
  LineForm line_form = LineForm::Oem;  // PLOGD_NOW_PLAYING_ENCODING
  ConditionReport* report = nullptr;   // where not null, told of the files' conditions
  ErrorLines* lines = nullptr;         // where not null, told why a start is refused
  // Where not null, held on the play log while the recorder appends to it
  // (without a play log, on the listen log): a log that another recorder
  // holds ends the start, or the run, with kExitCannotCreate and no final step.
  PlayLogLock* log_lock = nullptr;
  // Where true, a start that took over from a running recorder says so on
  // `lines`: a person started this one by hand (standard error a terminal).
  bool tell_hand_over = false;
};

// `words`: the command line's words after the program's name, whole.
int RunRecorder(const std::vector<std::string>& words, const RecorderPlatform& platform);

#endif  // PLOG_RECORDER_RECORDER_RUN_H_
