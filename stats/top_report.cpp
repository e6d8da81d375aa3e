/*
 * Decides whether a name may be overwritten, then formats the ranking into a small buffer that
 * goes to a replacement file or straight to a device or pipe. CreateReport settles which of the
 * two it is and resets the state that Put, EndLine and Flush share; the header and the rows
 * follow, and CloseReport sends the rest and commits. A refused write sets a flag that turns
 * further output into nothing until the next CreateReport.
 */
#include "stats/top_report.h"

#include <cstring>

#include "common/decimal_text.h"
#include "common/packed_date_time.h"

namespace {

// With four single blanks between them the columns take 77 bytes, 79 with CR LF. These widths also
// shape the header that Replaceable compares, so after a change here reports in the old layout are
// refused.
constexpr size_t kPositionWidth = 5;
constexpr size_t kTitleWidth = 53;
constexpr size_t kHitsWidth = 5;
constexpr size_t kDateWidth = 5;  // dd/mm
constexpr size_t kTimeWidth = 5;  // hh:mm

ShortText Fill(size_t count, char fill) {
  ShortText text;
  text.ResizeZeroed(count);
  std::memset(text.mutable_data(), fill, text.size());
  return text;
}

// The column header and the separator, each field as wide as its column in the
// rows; the title's name stands on the left, the others on the right.
ShortText HeaderLine() {
  return PadLeft("No.", kPositionWidth) + " " + PadRight("Theme", kTitleWidth) + " " +
         PadLeft("Hits", kHitsWidth) + " " + PadLeft("Date", kDateWidth) + " " +
         PadLeft("Time", kTimeWidth);
}

ShortText SeparatorLine() {
  return PadLeft("---", kPositionWidth) + " " + Fill(kTitleWidth, '-') + " " +
         Fill(kHitsWidth, '-') + " " + Fill(kDateWidth, '-') + " " + Fill(kTimeWidth, '-');
}

// A report's first two lines: the empty line and the header.
ShortText HeadLines() { return ShortText("\r\n") + HeaderLine() + "\r\n"; }

}  // namespace

ShortText PadLeft(const ShortText& text, size_t width, char fill) {
  // Returning here also keeps the unsigned subtraction below from wrapping round when the text is
  // wider than its column.
  if (text.size() >= width) return text;
  return Fill(width - text.size(), fill) + text;
}

ShortText PadRight(const ShortText& text, size_t width, char fill) {
  if (text.size() >= width) return text;
  return text + Fill(width - text.size(), fill);
}

ShortText TwoDigits(int32_t n) {
  ShortText digits = DecimalText(n);
  if (digits.size() == 1) return ShortText("0") + digits;
  return digits;
}

TopReport::~TopReport() { CloseReport(); }

uint32_t TopReport::CreateReport(const ShortText& name, const FileIdentity* log) {
  // There is one buffer and one target, so a report still open is finished and put in place before
  // the new one starts.
  CloseReport();
  FileFacts facts;
  bool device_or_pipe = false;
  // A name of nothing is not made by the look, so that a failure leaves nothing.
  if (!files_.Inspect(name, &facts).ok || facts.kind != FileKind::Absent) {
    // Opened as it is: only what it holds tells whether it may be replaced.
    IoResult opened = file_.Open(files_, name, OpenMode::OpenText);
    // A failure that carries no system code is given as 1, because 0 would tell the caller that it
    // succeeded.
    if (!opened.ok) return opened.error_code != 0 ? opened.error_code : 1;
    if (!Replaceable(log, &device_or_pipe)) {
      file_.Close();
      return kRefused;
    }
  }
  // For an ordinary file the handle served only for the look and is given up before the
  // replacement is made; for a device or pipe it stays open and takes the output.
  if (!device_or_pipe) {
    file_.Close();
    replacement_.emplace(files_);
    IoResult created = replacement_->Create(name);
    if (!created.ok) {
      replacement_.reset();
      return created.error_code != 0 ? created.error_code : 1;
    }
  }
  device_or_pipe_ = device_or_pipe;
  write_refused_ = false;
  filled_ = 0;
  return 0;
}

bool TopReport::Replaceable(const FileIdentity* log, bool* device_or_pipe) {
  FileFacts facts;
  if (!file_.Inspect(&facts).ok) return false;
  *device_or_pipe = facts.kind == FileKind::DeviceOrPipe;
  // Answered before the first read: reading from a pipe or device could wait for input or use it
  // up.
  if (*device_or_pipe) return true;
  if (facts.kind != FileKind::Regular || (log != nullptr && facts.identity == *log)) return false;
  if (facts.size == 0) return true;
  const ShortText head = HeadLines();
  char first[ShortText::kMaxLength];
  size_t got = 0;
  // A read may give fewer bytes than asked, so the loop goes on until all 81 bytes of the head (2
  // + 77 + 2) are there. A file that ends sooner, say after 10 bytes, is no report and is refused.
  while (got < head.size()) {
    IoResult read = file_.Read(first + got, head.size() - got);
    if (!read.ok || read.bytes == 0) return false;
    got += read.bytes;
  }
  return std::memcmp(first, head.data(), head.size()) == 0;
}

void TopReport::WriteReportHeader() {
  // The empty line and the header must stay the same bytes as HeadLines, or the next run would not
  // recognise this report and would refuse to replace it.
  EndLine();
  Put(HeaderLine().view());
  EndLine();
  Put(SeparatorLine().view());
  EndLine();
}

void TopReport::WriteReportRows(const ThemeTable& table, int32_t topsize) {
  int32_t rows = topsize < table.count() ? topsize : table.count();
  for (int32_t p = 1; p <= rows; ++p) {
    const ThemeItem& item = *table.At(p - 1);
    DateTimeParts time = UnpackDateTime(item.time());
    Put(PadLeft(DecimalText(p), kPositionWidth).view());
    Put(" ");
    Put(PadRight(ShortText(item.title()), kTitleWidth).view());
    Put(" ");
    Put(PadLeft(DecimalText(item.hits()), kHitsWidth).view());
    Put(" ");
    Put(TwoDigits(time.day).view());
    Put("/");
    Put(TwoDigits(time.month).view());
    Put(" ");
    Put(TwoDigits(time.hour).view());
    Put(":");
    Put(TwoDigits(time.minute).view());
    EndLine();
  }
}

void TopReport::CloseReport() {
  if (replacement_) {
    Flush();
    // A failed commit counts as a refused write too, so write_refused() covers both once the
    // report is closed.
    if (!write_refused_ && !replacement_->Commit(/*lasting=*/true).ok) write_refused_ = true;
    replacement_.reset();  // a new report not put in place goes
    return;
  }
  // Makes a second call harmless, such as the destructor's after an explicit CloseReport.
  if (!file_.is_open()) return;
  Flush();
  if (!file_.Close().ok) write_refused_ = true;
}

void TopReport::Put(std::string_view bytes) {
  // Fills the buffer and sends it each time it is full: with 120 bytes held, a text of 20 gives 8
  // to complete the block and leaves 12 for the next.
  while (!bytes.empty() && !write_refused_) {
    size_t taken = bytes.size() < kBufferSize - filled_ ? bytes.size() : kBufferSize - filled_;
    std::memcpy(buffer_ + filled_, bytes.data(), taken);
    filled_ += taken;
    bytes.remove_prefix(taken);
    if (filled_ == kBufferSize) Flush();
  }
}

void TopReport::EndLine() {
  Put("\r\n");
  if (device_or_pipe_) Flush();
}

void TopReport::Flush() {
  if (filled_ == 0 || write_refused_) return;
  const std::string_view bytes(buffer_, filled_);
  IoResult written = replacement_ ? replacement_->WriteAll(bytes) : file_.WriteAll(bytes);
  if (!written.ok) write_refused_ = true;
  // Emptied after a failure as well: those bytes are dropped, not tried again.
  filled_ = 0;
}
