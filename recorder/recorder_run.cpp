/*
 * Runs one recorder from its command line to its exit code. A stop command only signals the
 * running recorder; other words are parsed and their files checked before a running recorder is
 * told to stop. Then the stop event is created, the log locked, and the sample step run about once
 * a second until the event is signalled or another recorder takes the log. At the end the lock is
 * let go before the event, because a successor waits for the event first and then tries the lock.
 */
#include "recorder/recorder_run.h"

#include <optional>

#include "recorder/file_arguments_check.h"
#include "recorder/line_form.h"
#include "recorder/listen_recording.h"
#include "recorder/recorder_arguments.h"
#include "recorder/sample_step.h"

namespace {

// Serves both as the time between samples and as the pause after each signal in TakeOver.
constexpr int kSampleMilliseconds = 1000;

constexpr char kTookOverLine[] =
    "plogd: took over from the recorder that was running; it has stopped, and this one "
    "records until plogd /U (systemctl --user start plogd starts the background one again)";

// Does not wait for the recorder to end: kExitSignalled says that it was told, not that it has
// stopped.
int StopRunningRecorder(StopEvent& events) {
  EventHandle running;
  if (!events.Open(&running)) return kExitNoRecorder;
  events.Signal(running);
  events.Close(running);
  return kExitSignalled;
}

// Tells running recorders to stop until none is left, then creates the event.
// False when it cannot be created. `*took_over`: whether one was running.
bool TakeOver(StopEvent& events, EventHandle* own, bool* took_over) {
  *took_over = false;
  for (;;) {
    EventHandle running;
    while (events.Open(&running)) {
      *took_over = true;
      // Signalled anew each round; only an Open that fails shows that no recorder is left.
      events.Signal(running);
      events.Close(running);
      events.Sleep(kSampleMilliseconds);
    }
    switch (events.Create(own)) {
      case CreateOutcome::Created: return true;
      case CreateOutcome::AlreadyExists:
        // Another recorder started at the same moment: hand over to this one
        // too, so that only the later one records.
        events.Close(*own);
        // Leaves the switch only; the outer loop then opens and signals the other recorder's
        // event.
        break;
      case CreateOutcome::Failed: return false;
    }
  }
}

// The log that keeps two recorders apart: the play log, else the listen log.
const FileName& LockedLog(const RecorderArguments& arguments) {
  // A play log name of more than 255 bytes has the empty text too, so the listen log is then
  // chosen. The result refers into the arguments, and RunRecorder compares its address.
  return arguments.play_log.text.empty() ? arguments.listen_log : arguments.play_log;
}

void TellLogTaken(const RecorderPlatform& platform, const RecorderArguments& arguments) {
  if (platform.lines == nullptr) return;
  const char* what = arguments.play_log.text.empty() ? "listen log " : "play log ";
  platform.lines->Write("plogd: another recorder appends to the " + std::string(what) +
                            std::string(LockedLog(arguments).text.view()) + "; this one ends",
                        0);
}

// For example, x.log with PlayLog gives "plogd: x.log is the play log too; nothing is written".
std::string ListenLogRefusal(ListenLogFault fault, const RecorderArguments& arguments) {
  std::string line = "plogd: " + std::string(arguments.listen_log.text.view());
  switch (fault) {
    case ListenLogFault::NowPlayingFile: line += " is the now-playing file too"; break;
    case ListenLogFault::PlayLog: line += " is the play log too"; break;
    case ListenLogFault::NoFile: line += " is a folder, a device or a pipe"; break;
    case ListenLogFault::NoListenLog: line += " is neither empty nor a listen log"; break;
    case ListenLogFault::None: break;
  }
  return line + "; nothing is written";
}

}  // namespace

int RunRecorder(const std::vector<std::string>& words, const RecorderPlatform& platform) {
  StopEvent& events = platform.stop_event;
  if (!words.empty() && IsStopCommand(words[0])) return StopRunningRecorder(events);
  if (words.empty()) {
    if (platform.lines != nullptr) {
      platform.lines->Write("plogd: no arguments; plogd --help shows the usage", 0);
    }
    return kExitNoArguments;
  }

  const RecorderArguments arguments = RecorderArgumentsFromWords(words);
  // Before the hand-over: a refused command line leaves a running recorder be.
  if (!FileArgumentsAreSafe(arguments, platform.files, platform.code_page,
                            LongestLine(platform.line_form))) {
    if (platform.lines != nullptr) {
      platform.lines->Write("plogd: " + words[0] +
                                " is the play log, a folder or a file longer than any "
                                "now-playing line; nothing is written",
                            0);
    }
    return kExitUnsafeFiles;
  }
  const ListenLogFault listen_fault =
      CheckListenLogArgument(arguments, platform.files, platform.code_page);
  if (listen_fault != ListenLogFault::None) {
    if (platform.lines != nullptr)
      platform.lines->Write(ListenLogRefusal(listen_fault, arguments), 0);
    return kExitUnsafeFiles;
  }
  EventHandle own;
  bool took_over = false;
  if (!TakeOver(events, &own, &took_over)) {
    if (platform.lines != nullptr) {
      CreateFailure failure = events.LastCreateFailure();
      if (failure.text.empty()) failure.text = "plogd: the stop event cannot be created";
      platform.lines->Write(failure.text, failure.error_code);
    }
    return kExitCannotCreate;
  }
  if (took_over && platform.tell_hand_over && platform.lines != nullptr) {
    platform.lines->Write(kTookOverLine, 0);
  }
  // After the hand-over, since the recorder handed over from lets go of the
  // log before its event.
  const FileName& locked = LockedLog(arguments);
  if (platform.log_lock != nullptr && locked.openable && !locked.text.empty() &&
      platform.log_lock->Take(locked.text) == LogLock::HeldByAnother) {
    TellLogTaken(platform, arguments);
    events.Close(own);
    return kExitCannotCreate;
  }
  // From here on, leaving takes the handler's removal as well as the event's closing, in that
  // order.
  events.InstallControlHandler(own);

  NowPlayingLine line;
  line.form = platform.line_form;
  line.file = &platform.now_playing;
  line.report = platform.report;
  if (line.form == LineForm::Utf8) {
    line.before_title = platform.code_page.ArgumentToUtf8(arguments.before_title);
    line.after_title = platform.code_page.ArgumentToUtf8(arguments.after_title);
    line.no_title_line = platform.code_page.ArgumentToUtf8(arguments.no_title_line);
  }
  SampleStep step(arguments, platform.titles, platform.files, platform.clock, line);
  step.set_log_lock(platform.log_lock);
  step.MendPlayLog();
  // Declared outside the block because the step is given a pointer to it and still runs after the
  // block ends.
  std::optional<ListenRecording> listen;
  const FileName& listen_log = arguments.listen_log;
  if (listen_log.openable && !listen_log.text.empty()) {
    listen.emplace(listen_log.text, platform.files, platform.clock, platform.report);
    // Compares addresses, not names: with a play log a.log and a listen log b.log, locked is the
    // play log and the listen recording gets no lock.
    if (&locked == &listen_log) listen->set_log_lock(platform.log_lock);
    listen->Start();
    step.set_listen_recording(&*listen);
  }
  // The wait is both the timer and the stop check, so the first sample comes about a second after
  // the start. log_taken is asked first, so a step that lost the log ends the loop without another
  // wait.
  while (!step.log_taken() && events.Wait(own, kSampleMilliseconds) != WaitOutcome::Signalled) {
    step.Run();
  }
  // StopFlag: the final step gives the empty title. A log that another
  // recorder took leaves the now-playing file to that one.
  const bool taken = step.log_taken();
  if (taken) {
    TellLogTaken(platform, arguments);
  } else {
    step.RunFinal();
  }
  // Were the event closed first, a recorder waiting in TakeOver could find the log still held and
  // end with kExitCannotCreate.
  if (platform.log_lock != nullptr) platform.log_lock->Release();

  events.RemoveControlHandler();
  events.Close(own);
  return taken ? kExitCannotCreate : kExitStopped;
}
