#include "export/csv_format.h"

void CsvFormat::Begin() { out_.Append(kOpening); }

namespace {

bool NeedsQuotes(std::string_view field) {
  bool plain = true;
  for (char c : field) plain &= c != ',' && c != '"' && c != '\r' && c != '\n';
  return !plain;
}

void AppendField(std::string_view field, std::string* out) {
  if (!NeedsQuotes(field)) {
    out->append(field);
    return;
  }
  out->push_back('"');
  for (char c : field) {
    if (c == '"') out->push_back('"');
    out->push_back(c);
  }
  out->push_back('"');
}

}  // namespace

void CsvFormat::Add(const Play& play) {
  std::string& row = out_.text();
  local_time_.Append(play.local_time, &row);
  row.push_back(',');
  utc_time_.Append(play.utc_time, &row);
  row.append("Z,");
  title_.clear();
  text_.AppendUtf8(play.stored_title, &title_);
  // " - " and the bytes that need quotes are ASCII, which UTF-8 keeps as they
  // are: the UTF-8 text splits where the stored bytes do.
  TitleParts parts = SplitTitle(title_);
  if (!NeedsQuotes(title_)) {
    row.append(parts.artist).append(",").append(parts.title).append(",").append(title_);
  } else {
    AppendField(parts.artist, &row);
    row.push_back(',');
    AppendField(parts.title, &row);
    row.push_back(',');
    AppendField(title_, &row);
  }
  row.append("\r\n");
  out_.Written();
}
