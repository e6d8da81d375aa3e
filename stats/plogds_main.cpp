// plogds: the statistics program. Makes the platform objects, passes them to
// the run and returns its exit code. On Linux `plogds --version` alone prints
// the version line and ends with 0 instead.
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/process.h"
#include "stats/console.h"
#include "stats/heap_in_use.h"
#include "stats/statistics_run.h"

namespace {

class CountingHeapMeasure : public HeapMeasure {
 public:
  int32_t InUse() override { return HeapInUse(); }
};

}  // namespace

int main(int argc, char** argv) {
  AcceptConsoleControlEvents();
  IgnoreBrokenPipes();
  std::vector<std::string> arguments = ProcessArguments(argc, argv);
  if (AsksForVersion(arguments)) {
    PlatformConsole().WriteRaw(VersionLine("plogds"));
    return 0;
  }
  // The banner and the messages must never become records.
  if (!arguments.empty() && StreamsLeadIntoLog("plogds", arguments[0])) return kExitLogFailed;
  CountingHeapMeasure heap;
  return StatisticsRun(arguments, PlatformFileSystem(), PlatformClock(), PlatformConsole(), heap);
}
