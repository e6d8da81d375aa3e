// An export format: takes the plays in UTC order and writes them to an
// OutputBuffer. The text formats write each play as it comes; the page
// gathers its figures and writes everything at the end.
#ifndef PLOG_EXPORT_EXPORT_FORMAT_H_
#define PLOG_EXPORT_EXPORT_FORMAT_H_

#include <memory>
#include <string_view>

#include "export/output_buffer.h"
#include "export/play.h"
#include "export/title_text.h"

enum class FormatKind { Csv, Scrobbler, ListenBrainz, Html, PlayLog };

class ExportFormat {
 public:
  virtual ~ExportFormat() = default;
  virtual void Begin() {}
  virtual void Add(const Play& play) = 0;
  virtual void End() {}
};

// The format writes to `out` and converts titles with `text`; both outlive it.
// `listen_columns`: an input is more than a play log, so the CSV has the
// columns of what a listen tells (csv_format.h).
std::unique_ptr<ExportFormat> MakeExportFormat(FormatKind kind, const TitleText& text,
                                               OutputBuffer& out, bool listen_columns = false);

// The most bytes of a file that BeginsAsAnExport looks at.
constexpr size_t kExportOpeningLength = 512;

// True when `head`, the first bytes of a file (kExportOpeningLength of them,
// or the whole of a shorter file), begins as every export of one of the
// formats does: a CSV header, the scrobbler log's first line, a listen, the
// page's head. An empty export of listens, and a play log, have no bytes to
// tell.
bool BeginsAsAnExport(std::string_view head);

#endif  // PLOG_EXPORT_EXPORT_FORMAT_H_
