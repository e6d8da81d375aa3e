// TopReport: the fixed-width text table of the most played titles that plogds
// leaves behind, one row per title in the order of the sorted ThemeTable.
//
// The file is replaced only where that loses nothing: where the name
// designates nothing yet (it is created), an empty file, a character device
// or pipe, or a file that begins with a report's own first two lines (CR LF,
// the column header, CR LF); and never the play log the report is made from,
// by whatever name or link. Anything else is refused and left exactly as it
// was. The report is written through a 128-byte buffer: an ordinary file gets
// whole blocks of 128 bytes and a last partial one at close, into a new file
// that CloseReport puts in the old one's place once its bytes are on the disk
// (ReplacingFile), so that a reader or a failure finds the old report whole or
// the new one; a character device or a pipe is written straight and also gets
// the buffer at every line end. Every line ends with CR LF; titles go out byte
// for byte.
//
// Failure: creation gives the system's error code, or kRefused. A refused write
// (or one that takes no bytes) ends the output: nothing more is written, the
// old report stays as it was (a device or pipe keeps what it was given),
// CloseReport still closes the file, and write_refused() tells of it after
// close. Nothing is printed here.
#ifndef PLOG_STATS_TOP_REPORT_H_
#define PLOG_STATS_TOP_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/file_system.h"
#include "common/replacing_file.h"
#include "common/scoped_file.h"
#include "common/short_text.h"
#include "stats/theme_table.h"

// The text unchanged when it has at least `width` bytes; otherwise filled with
// `fill` on the left (PadLeft) or on the right (PadRight) to `width` bytes.
ShortText PadLeft(const ShortText& text, size_t width, char fill = ' ');
ShortText PadRight(const ShortText& text, size_t width, char fill = ' ');
// The decimal text of `n`, with a "0" in front when it is one character long.
ShortText TwoDigits(int32_t n);

class TopReport {
 public:
  static constexpr size_t kBufferSize = 128;
  // What CreateReport gives for a file that is not to be replaced; no system
  // error code has this value.
  static constexpr uint32_t kRefused = 0xFFFFFFFF;

  explicit TopReport(FileSystem& files) : files_(files) {}
  ~TopReport();  // closes the file if CloseReport was not called
  TopReport(const TopReport&) = delete;
  TopReport& operator=(const TopReport&) = delete;

  // Creates the file `name`, used as given, or replaces it where it may (see
  // above); `log`, when given, is the play log's identity. 0 on success,
  // otherwise the system's nonzero error code or kRefused, and nothing is held
  // open.
  uint32_t CreateReport(const ShortText& name, const FileIdentity* log = nullptr);
  // The empty line, the column header and the separator.
  void WriteReportHeader();
  // The rows for positions 1 to the smaller of `topsize` (at least 1) and the
  // table's count.
  void WriteReportRows(const ThemeTable& table, int32_t topsize);
  // Passes on the buffered bytes and closes the file, also after a refused
  // write; puts the new report in place unless a write was refused.
  void CloseReport();

  // A write (or the close) was refused or came up short since CreateReport.
  bool write_refused() const { return write_refused_; }

 private:
  // Whether the file just opened may be replaced; reads its first bytes.
  // `*device_or_pipe` tells what the one look at the file found.
  bool Replaceable(const FileIdentity* log, bool* device_or_pipe);
  void Put(std::string_view bytes);
  void EndLine();
  void Flush();

  FileSystem& files_;
  ScopedFile file_;  // the file as it is: looked at, and written when a device or pipe
  std::optional<ReplacingFile> replacement_;  // an ordinary file's new report
  bool device_or_pipe_ = false;
  bool write_refused_ = false;
  char buffer_[kBufferSize];
  size_t filled_ = 0;
};

#endif  // PLOG_STATS_TOP_REPORT_H_
