// CSV as RFC 4180 gives it, in UTF-8: a header row, then one row per play,
// each ended by CR LF. A field that holds a comma, a double quote, CR or LF
// is put in double quotes, its double quotes doubled.
//
//   local_time,utc_time,artist,title,stored_title
//   2026-12-22T03:09:58,2026-12-22T02:09:58Z,Daft Punk,One More Time,Daft Punk - One More Time
//
// An unknown artist is an empty field; stored_title is the whole title. The
// artist and title are the input's own where it kept them, else the stored
// title's split.
//
// An export with listen columns (one of whose inputs is more than a play
// log) adds four after those five: the album, the track's length and the
// time played in whole seconds (cut down), and the player; each empty where
// not known, as all four are for a record of a play log.
#ifndef PLOG_EXPORT_CSV_FORMAT_H_
#define PLOG_EXPORT_CSV_FORMAT_H_

#include <string>
#include <string_view>

#include "export/export_format.h"

class CsvFormat : public ExportFormat {
 public:
  // The header row, which every export of this format begins with.
  static constexpr std::string_view kOpening = "local_time,utc_time,artist,title,stored_title\r\n";
  // The header row of an export with listen columns.
  static constexpr std::string_view kListenOpening =
      "local_time,utc_time,artist,title,stored_title,album,length_seconds,played_seconds,"
      "player\r\n";

  CsvFormat(const TitleText& text, OutputBuffer& out, bool listen_columns = false)
      : text_(text), out_(out), listen_columns_(listen_columns) {}

  void Begin() override;
  void Add(const Play& play) override;

 private:
  // `field`, UTF-8 kept by an input, as the next field of `row`.
  void AppendText(std::string_view field, std::string* row);
  void AppendListenColumns(const Play& play, std::string* row);

  const TitleText& text_;
  OutputBuffer& out_;
  const bool listen_columns_;
  std::string title_;  // the title's UTF-8 text, kept for its capacity
  std::string field_;
  IsoTimeWriter local_time_;
  IsoTimeWriter utc_time_;
};

#endif  // PLOG_EXPORT_CSV_FORMAT_H_
