// The whole run of plogds, from the banner to the exit code, over the seams:
// the arguments as whole words, the files, the clock, the console and the heap
// measure. It owns every console message and every exit code; the parts it
// calls report to it through results and statuses.
//
// Arguments: 1 the play log, 2 the report, 3 `topsize` (at least 1), 4 `days`
// (0 or more). A word longer than 255 bytes is never cut into another name or
// number: as argument 1 it cannot be opened, as argument 2 it cannot be
// created, as argument 3 or 4 it is no valid number.
//
// The report is created only after the play log has been loaded without a
// refused read, so a failing disk never replaces a good top list with a
// partial one; and only where it overwrites no file that is not a report
// (TopReport says which), so that two names swapped on the command line never
// turn the play log into a top list. A refusal ends the run as a report that
// cannot be created does.
#ifndef PLOG_STATS_STATISTICS_RUN_H_
#define PLOG_STATS_STATISTICS_RUN_H_

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "stats/console.h"
#include "stats/heap_in_use.h"

// Exit codes of plogds.
constexpr int kExitComplete = 0;
constexpr int kExitReportFailed = 253;  // `days` rejected, report not created or not written
constexpr int kExitLogFailed = 254;     // `topsize` rejected, log not opened or not read
constexpr int kExitUsage = 255;         // not exactly four arguments

// Runs plogds with `arguments` (the words after the program's name) and gives
// its exit code.
int StatisticsRun(const std::vector<std::string>& arguments, FileSystem& files, Clock& clock,
                  Console& console, HeapMeasure& heap);

#endif  // PLOG_STATS_STATISTICS_RUN_H_
