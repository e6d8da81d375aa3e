// The run of plogx: reads the play log once from its first record to its end
// and writes the plays in the chosen format to standard output or, with -o,
// to a new file beside FILE that takes FILE's place only when everything was
// written. FILE, and standard output, may never be the play log itself. An
// existing FILE is replaced only when it is a device, a pipe, an empty file or
// one that begins as an export of plogx does (export_format.h); a folder or
// anything else is refused before anything is written, and left as it was. A
// symbolic link as FILE stays and leads to the new export. A play log as the
// export begins as nothing does: only an empty FILE takes it.
//
// The titles' code page: --code-page, else the system's OEM page
// (common/code_page_table.h); one that is not a single-byte page known here is
// refused as a usage error, as a system page of several bytes (932) on Windows
// is.
//
// Each log is a play log, a listen log, a scrobbler log or a ListenBrainz
// export (export/history_input.h), known by its content, never by its name;
// the damaged lines of each are counted on standard error. The logs are
// merged into one history in UTC order, each listen once
// (export/merged_history.h); a single log comes out in UTC order too, and a
// play log in order streams (export/play_log_source.h). No output or mark is
// ever one of the logs. A CSV of logs among which is more than a play log has
// the listen columns (csv_format.h).
//
// Which records are plays: a record with a title (not one of zero bytes only,
// the fill of a mended record), whose stamp is a real date and time, on a
// local date within --from and --to. --min-seconds leaves out a play played
// less than that many seconds where its input tells how long it was played
// (a listen log), else one that what came next in its own input followed
// within that time: for a play-log record the log's next record, in the
// log's order, by UTC. Every whole record with a real stamp, a play or not,
// ends the play before it (its duration, its skip test). A log that ends
// inside a record (the recorder may be writing it) ends the run normally.
// --format listenbrainz then leaves out what the service refuses unless
// --all-plays (export/service_limits.h).
//
// With --since-mark MARK only the plays after the one MARK records go out
// (export/since_mark.h); a complete export then gives MARK the mark of its
// last play, through a replacing file: a failed or killed run leaves the old
// mark. MARK is never the log or FILE, and a file that is not a mark is
// neither read as one nor replaced.
//
// Exit codes: 0 done, 1 usage, 2 the log or the mark cannot be opened or
// read, 3 the output or the mark cannot be written; each but 0 with one line
// on standard error that names the file and the reason. A standard output
// whose reader has gone (`plogx big.log | head`) ends the export with 0 and
// no line, the mark where it was. A done run tells on standard error what
// the services will not take (ServiceLimits::Notes). On a terminal, a run that
// takes more than a second shows how much of the log it has read on standard
// error.
#ifndef PLOG_EXPORT_EXPORT_RUN_H_
#define PLOG_EXPORT_EXPORT_RUN_H_

#include <string>
#include <vector>

#include "common/file_system.h"
#include "export/export_system.h"
#include "export/local_zone.h"

// Exit codes of plogx.
constexpr int kExitDone = 0;
constexpr int kExitUsage = 1;   // the command line is wrong
constexpr int kExitLog = 2;     // the play log, or the mark, cannot be read
constexpr int kExitOutput = 3;  // the output or the mark cannot be written, or memory ran out

// `words`: the arguments, the program's name left out.
int RunExport(const std::vector<std::string>& words, FileSystem& files, ExportSystem& system,
              LocalZone& zone);

#endif  // PLOG_EXPORT_EXPORT_RUN_H_
