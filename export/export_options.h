// The command line of plogx:
//
//   plogx [--format csv|scrobbler|listenbrainz|html|play-log] [--from DATE]
//         [--to DATE] [--min-seconds N] [--code-page N] [--all-plays]
//         [--since-mark MARK] [-o FILE] LOG...
//   plogx --help | --version
//
// An option's value is the next word or follows "=" (--format=html). "--"
// ends the options, so a log whose name begins with "-" can be named.
#ifndef PLOG_EXPORT_EXPORT_OPTIONS_H_
#define PLOG_EXPORT_EXPORT_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/export_format.h"

enum class ExportAction { Export, Help, Version };

struct ExportOptions {
  ExportAction action = ExportAction::Export;
  FormatKind format = FormatKind::Csv;
  // Local dates as days since 1970-01-01, both ends included.
  std::optional<int64_t> from_day;
  std::optional<int64_t> to_day;
  int64_t min_seconds = 0;
  std::optional<int> code_page;  // none: the system's OEM code page
  std::string output;            // empty: standard output
  // Listens the services refuse are kept (--format listenbrainz leaves them out).
  bool all_plays = false;
  std::string since_mark;         // empty: every listen, and no mark
  std::string play_log;           // the first of `logs`
  std::vector<std::string> logs;  // every input, in the order given
};

struct ParsedOptions {
  bool ok = false;
  std::string error;  // when !ok: what is wrong, one line without a line end
  ExportOptions options;
};

ParsedOptions ParseExportOptions(const std::vector<std::string>& words);

// The text of --help, ended by a line end.
extern const char kPlogxUsage[];

#endif  // PLOG_EXPORT_EXPORT_OPTIONS_H_
