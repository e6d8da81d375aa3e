#include "export/csv_format.h"

void CsvFormat::Begin() { out_.Append("local_time,utc_time,artist,title,stored_title\r\n"); }

void CsvFormat::AppendField(std::string_view stored, std::string* out) {
  size_t start = out->size();
  text_.AppendUtf8(stored, out);
  bool plain = true;
  for (size_t i = start; i < out->size() && plain; ++i) {
    char c = (*out)[i];
    plain = c != ',' && c != '"' && c != '\r' && c != '\n';
  }
  if (plain) return;
  field_.assign(*out, start, std::string::npos);
  out->resize(start);
  out->push_back('"');
  for (char c : field_) {
    if (c == '"') out->push_back('"');
    out->push_back(c);
  }
  out->push_back('"');
}

void CsvFormat::Add(const Play& play) {
  std::string& row = out_.text();
  AppendIsoTime(play.local_time, &row);
  row.push_back(',');
  AppendIsoTime(play.utc_time, &row);
  row.append("Z,");
  TitleParts parts = SplitTitle(play.stored_title);
  AppendField(parts.artist, &row);
  row.push_back(',');
  AppendField(parts.title, &row);
  row.push_back(',');
  AppendField(play.stored_title, &row);
  row.append("\r\n");
  out_.Written();
}
