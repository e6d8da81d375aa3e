#include "stats/top_report.h"

#include <cstring>

#include "common/decimal_text.h"
#include "common/packed_date_time.h"

namespace {

constexpr std::string_view kHeader =
    "  No. Theme                                                  Hits  Date  Time";
constexpr std::string_view kSeparator =
    "  --- ----------------------------------------------------- ----- ----- -----";
constexpr size_t kPositionWidth = 5;
constexpr size_t kTitleWidth = 53;
constexpr size_t kHitsWidth = 5;

ShortText Fill(size_t count, char fill) {
  ShortText text;
  text.ResizeZeroed(count);
  std::memset(text.mutable_data(), fill, text.size());
  return text;
}

}  // namespace

ShortText PadLeft(const ShortText& text, size_t width, char fill) {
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

TopReport::~TopReport() {
  if (open_) CloseReport();
}

uint32_t TopReport::CreateReport(const ShortText& name) {
  if (open_) CloseReport();
  IoResult created = files_.Open(name, OpenMode::CreateText, &file_);
  if (!created.ok) return created.error_code != 0 ? created.error_code : 1;
  open_ = true;
  device_or_pipe_ = files_.IsDeviceOrPipe(file_);
  write_refused_ = false;
  filled_ = 0;
  return 0;
}

void TopReport::WriteReportHeader() {
  EndLine();
  Put(kHeader);
  EndLine();
  Put(kSeparator);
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
  if (!open_) return;
  Flush();
  if (!files_.Close(file_).ok) write_refused_ = true;
  open_ = false;
}

void TopReport::Put(std::string_view bytes) {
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
  IoResult written = files_.Write(file_, buffer_, filled_);
  if (!written.ok || written.bytes != filled_) write_refused_ = true;
  filled_ = 0;
}
