// CSV as RFC 4180 gives it, in UTF-8: a header row, then one row per play,
// each ended by CR LF. A field that holds a comma, a double quote, CR or LF
// is put in double quotes, its double quotes doubled.
//
//   local_time,utc_time,artist,title,stored_title
//   2026-12-22T03:09:58,2026-12-22T02:09:58Z,Daft Punk,One More Time,Daft Punk - One More Time
//
// An unknown artist is an empty field; stored_title is the whole title.
#ifndef PLOG_EXPORT_CSV_FORMAT_H_
#define PLOG_EXPORT_CSV_FORMAT_H_

#include <string>
#include <string_view>

#include "export/export_format.h"

class CsvFormat : public ExportFormat {
 public:
  // The header row, which every export of this format begins with.
  static constexpr std::string_view kOpening = "local_time,utc_time,artist,title,stored_title\r\n";

  CsvFormat(const TitleText& text, OutputBuffer& out) : text_(text), out_(out) {}

  void Begin() override;
  void Add(const Play& play) override;

 private:
  const TitleText& text_;
  OutputBuffer& out_;
  std::string title_;  // the title's UTF-8 text, kept for its capacity
  IsoTimeWriter local_time_;
  IsoTimeWriter utc_time_;
};

#endif  // PLOG_EXPORT_CSV_FORMAT_H_
