#include "export/csv_format.h"

void CsvFormat::Begin() { out_.Append("local_time,utc_time,artist,title,stored_title\r\n"); }

void CsvFormat::AppendField(std::string_view stored, std::string* out) {
  field_.clear();
  text_.AppendUtf8(stored, &field_);
  if (field_.find_first_of(",\"\r\n") == std::string::npos) {
    out->append(field_);
    return;
  }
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
