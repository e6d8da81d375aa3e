// plogx: the exporter. Makes the platform objects, passes them to the run and
// returns its exit code.
#include <new>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/process.h"
#include "export/export_run.h"
#include "export/export_system.h"
#include "export/local_zone.h"

int main(int argc, char** argv) {
  // A reader that goes away shows as a failed write, not as the end of the run.
  IgnoreBrokenPipes();
  try {
    std::vector<std::string> arguments = ProcessArguments(argc, argv);
    return RunExport(arguments, PlatformFileSystem(), PlatformExportSystem(), PlatformLocalZone());
  } catch (const std::bad_alloc&) {
    // The run's own objects are gone by now: a new export beside FILE is
    // removed, an older one is whole. The line needs no memory of the heap.
    WriteAll(StandardStream::Error, "plogx: out of memory\n");
    return kExitOutput;
  }
}
