// plogd, the recorder. On Windows a GUI-subsystem program that creates no
// window; on both platforms it writes nothing to any console.
#include "common/clock.h"
#include "common/file_system.h"
#include "common/process_arguments.h"
#include "recorder/code_page.h"
#include "recorder/player_window.h"
#include "recorder/recorder_run.h"
#include "recorder/stop_event.h"

int main(int argc, char** argv) {
  RecorderPlatform platform{PlatformStopEvent(), PlatformPlayerWindow(), PlatformCodePage(),
                            PlatformFileSystem(), PlatformClock()};
  return RunRecorder(ProcessArguments(argc, argv), platform);
}
