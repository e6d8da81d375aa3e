#include "export/csv_format.h"

#include <cstring>

#include "common/byte_words.h"

void CsvFormat::Begin() { out_.Append(listen_columns_ ? kListenOpening : kOpening); }

namespace {

bool NeedsQuotes(std::string_view field) {
  const char* at = field.data();
  const char* const end = at + field.size();
  for (; end - at >= 8; at += 8) {
    const uint64_t word = LoadWord(at);
    if ((BytesEqual(word, ',') | BytesEqual(word, '"') | BytesEqual(word, '\r') |
         BytesEqual(word, '\n')) != 0) {
      return true;
    }
  }
  bool plain = true;
  for (; at != end; ++at) plain &= *at != ',' && *at != '"' && *at != '\r' && *at != '\n';
  return !plain;
}

// Printable ASCII without a comma or a double quote, which both the text and
// the field keep as they are: most texts.
bool PlainField(std::string_view field) {
  return PrintableAsciiWithout(field.data(), field.size(), ',', '"');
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

// Milliseconds as whole seconds, or nothing where not known, at `*at`.
char* PutSeconds(int64_t ms, char* at) {
  if (ms < 0) return at;
  char digits[20];
  char* const end = digits + sizeof(digits);
  char* first = end;
  uint64_t seconds = static_cast<uint64_t>(ms / 1000);
  do {
    *--first = static_cast<char>('0' + seconds % 10);
    seconds /= 10;
  } while (seconds != 0);
  std::memcpy(at, first, static_cast<size_t>(end - first));
  return at + (end - first);
}

}  // namespace

void CsvFormat::AppendText(std::string_view field, std::string* row) {
  if (PlainField(field)) {
    row->append(field);
    return;
  }
  field_.clear();
  text_.AppendText(field, &field_);
  AppendField(field_, row);
}

void CsvFormat::AppendListenColumns(const Play& play, std::string* row) {
  row->push_back(',');
  AppendText(play.album, row);
  // The two counts and the commas around them in one append.
  char counts[48];
  char* at = counts;
  *at++ = ',';
  at = PutSeconds(play.length_ms, at);
  *at++ = ',';
  at = PutSeconds(play.played_ms, at);
  *at++ = ',';
  row->append(counts, static_cast<size_t>(at - counts));
  AppendText(play.player, row);
}

void CsvFormat::Add(const Play& play) {
  std::string& row = out_.text();
  local_time_.Append(play.local_time, &row);
  row.push_back(',');
  utc_time_.Append(play.utc_time, &row);
  row.append("Z,");
  title_.clear();
  text_.AppendUtf8(play.stored_title, &title_);
  if (play.text_known) {
    AppendText(play.artist, &row);
    row.push_back(',');
    AppendText(play.title, &row);
    row.push_back(',');
    AppendField(title_, &row);
  } else if (!NeedsQuotes(title_)) {
    // " - " and the bytes that need quotes are ASCII, which UTF-8 keeps as
    // they are: the UTF-8 text splits where the stored bytes do.
    TitleParts parts = SplitTitle(title_);
    row.append(parts.artist).append(",").append(parts.title).append(",").append(title_);
  } else {
    TitleParts parts = SplitTitle(title_);
    AppendField(parts.artist, &row);
    row.push_back(',');
    AppendField(parts.title, &row);
    row.push_back(',');
    AppendField(title_, &row);
  }
  if (listen_columns_) AppendListenColumns(play, &row);
  row.append("\r\n");
  out_.Written();
}
