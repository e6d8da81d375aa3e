// plogd, the recorder. On Windows a GUI-subsystem program that creates no
// window. Makes the platform objects and the title sources, passes them to
// the run and returns its exit code; answers a request for its usage or
// version instead (usage_request.h).
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/process.h"
#include "recorder/code_page.h"
#include "recorder/combined_title_source.h"
#include "recorder/condition_report.h"
#include "recorder/error_lines.h"
#include "recorder/line_form.h"
#include "recorder/mpris_title_source.h"
#include "recorder/now_playing_file.h"
#include "recorder/play_log_lock.h"
#include "recorder/player_window.h"
#include "recorder/recorder_arguments.h"
#include "recorder/recorder_run.h"
#include "recorder/stop_event.h"
#include "recorder/usage_request.h"
#include "recorder/window_title_source.h"

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  // Standard error, standard output or the now-playing file may be a pipe
  // that nobody reads any more: a write there fails, which the recorder lives
  // through, instead of ending it.
  IgnoreBrokenPipes();
  const std::vector<std::string> words = ProcessArguments(argc, argv);
  ErrorLines& lines = PlatformErrorLines();
  int exit_code = 0;
  if (AnswerUsageRequest(words, &exit_code)) return exit_code;

  CodePage& code_page = PlatformCodePage();
  WindowTitleSource window(PlatformPlayerWindow(), code_page);
  WindowTitleSource wine(PlatformWinePlayerWindow(), code_page);
  ConditionReport report(lines);
  const bool recording = !words.empty() && !IsStopCommand(words[0]);
  // A line on standard output or error must never become a record.
  if (recording && words.size() >= 5 && StreamsLeadIntoLog("plogd", words[4])) {
    return kExitUnsafeFiles;
  }
  if (recording && words.size() >= 6 && StreamsLeadIntoFile("plogd", "the listen log", words[5])) {
    return kExitUnsafeFiles;
  }
  SourceChoice choice;
  if (!ParseSourceChoice(Environment("PLOGD_SOURCE"), &choice) && recording) {
    lines.Write("plogd: PLOGD_SOURCE is not auto, window or mpris; auto is used", 0);
  }
  LineForm line_form;
  if (!LineFormFromName(Environment("PLOGD_NOW_PLAYING_ENCODING"), &line_form) && recording) {
    lines.Write("plogd: PLOGD_NOW_PLAYING_ENCODING is not oem or utf-8; oem is used", 0);
  }
  CombinedTitleSource titles(
      choice, {&window, &wine, PlatformMprisTitleSource(code_page, Environment("PLOGD_PLAYER"))},
      &report);
  // The listen log keeps every player's listens, not only the recorded one's.
  titles.set_read_every_source(words.size() >= 6);

  FileSystem& files = PlatformFileSystem();
  std::unique_ptr<PlayLogLock> log_lock = PlatformPlayLogLock();
  RecorderPlatform platform{
      PlatformStopEvent(),           titles,    files,   PlatformClock(), code_page,
      PlatformNowPlayingFile(files), line_form, &report, &lines,          log_lock.get()};
  platform.tell_hand_over = StandardErrorIsTerminal();
  return RunRecorder(words, platform);
}
