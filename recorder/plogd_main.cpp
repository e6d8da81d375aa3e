// plogd, the recorder. On Windows a GUI-subsystem program that creates no
// window; on both platforms it writes nothing to any console.
#include <cstdlib>
#include <string_view>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/process_arguments.h"
#include "recorder/code_page.h"
#include "recorder/combined_title_source.h"
#include "recorder/line_form.h"
#include "recorder/mpris_title_source.h"
#include "recorder/now_playing_file.h"
#include "recorder/player_window.h"
#include "recorder/recorder_run.h"
#include "recorder/stop_event.h"
#include "recorder/title_capture.h"

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  CodePage& code_page = PlatformCodePage();
  TitleCapture window(PlatformPlayerWindow(), code_page);
  TitleCapture wine(PlatformWinePlayerWindow(), code_page);
  SourceChoice choice;
  ParseSourceChoice(Environment("PLOGD_SOURCE"), &choice);
  CombinedTitleSource titles(
      choice, {&window, &wine, PlatformMprisTitleSource(code_page, Environment("PLOGD_PLAYER"))});

  LineForm line_form;
  LineFormFromName(Environment("PLOGD_NOW_PLAYING_ENCODING"), &line_form);

  FileSystem& files = PlatformFileSystem();
  RecorderPlatform platform{
      PlatformStopEvent(),           titles,   files, PlatformClock(), code_page,
      PlatformNowPlayingFile(files), line_form};
  return RunRecorder(ProcessArguments(argc, argv), platform);
}
