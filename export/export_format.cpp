/*
 * Builds the writer for a chosen format and recognises earlier exports by their first bytes.
 */
#include "export/export_format.h"

#include "export/csv_format.h"
#include "export/html_report.h"
#include "export/listen_brainz_format.h"
#include "export/play_log_format.h"
#include "export/scrobbler_format.h"

std::unique_ptr<ExportFormat> MakeExportFormat(FormatKind kind, const TitleText& text,
                                               OutputBuffer& out, bool listen_columns) {
  switch (kind) {
    case FormatKind::Scrobbler: return std::make_unique<ScrobblerFormat>(text, out);
    case FormatKind::ListenBrainz: return std::make_unique<ListenBrainzFormat>(text, out);
    case FormatKind::Html: return std::make_unique<HtmlReport>(text, out);
    case FormatKind::PlayLog: return std::make_unique<PlayLogFormat>(out);
    // CSV leaves the switch for the return below, so every path ends in a writer; `listen_columns`
    // matters to it alone.
    case FormatKind::Csv: break;
  }
  return std::make_unique<CsvFormat>(text, out, listen_columns);
}

bool BeginsAsAnExport(std::string_view head) {
  for (std::string_view opening :
       {CsvFormat::kOpening, CsvFormat::kListenOpening, ScrobblerFormat::kOpening,
        ListenBrainzFormat::kOpening, HtmlReport::kOpening}) {
    // A head shorter than an opening cannot match it, so a file cut off inside its opening is no
    // export.
    if (head.starts_with(opening)) return true;
  }
  return false;
}
