/*
 * Turns each play into one line, appended field by field to the output buffer's own text and
 * followed by Written(). Strings go through AppendString(), which makes UTF-8 of them in a reused
 * member before AppendJsonEscaped() reduces that to ASCII. No play depends on the one before.
 */
#include "export/listen_brainz_format.h"

#include "common/utf8_text.h"
#include "common/version.h"

namespace {

void AppendUnicodeEscape(uint32_t unit, std::string* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out->append("\\u");
  // Four digits, highest first, zeros kept: 0xE9 gives 00e9.
  for (int shift = 12; shift >= 0; shift -= 4) out->push_back(kHex[unit >> shift & 15]);
}

}  // namespace

void AppendJsonEscaped(std::string_view utf8, std::string* out) {
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t c = NextUtf8Char(utf8, &i);
    switch (c) {
      case '"': out->append("\\\""); continue;
      case '\\': out->append("\\\\"); continue;
      case '\b': out->append("\\b"); continue;
      case '\f': out->append("\\f"); continue;
      case '\n': out->append("\\n"); continue;
      case '\r': out->append("\\r"); continue;
      case '\t': out->append("\\t"); continue;
      default: break;
    }
    if (c >= 0x20 && c < 0x7F) {
      out->push_back(static_cast<char>(c));
    } else if (c < 0x10000) {
      AppendUnicodeEscape(c, out);
    } else {
      c -= 0x10000;
      AppendUnicodeEscape(0xD800 | c >> 10, out);
      AppendUnicodeEscape(0xDC00 | (c & 0x3FF), out);
    }
  }
}

void ListenBrainzFormat::AppendString(std::string_view text, bool utf8, std::string* out) {
  utf8_.clear();
  utf8 ? text_.AppendText(text, &utf8_) : text_.AppendUtf8(text, &utf8_);
  out->push_back('"');
  AppendJsonEscaped(utf8_, out);
  out->push_back('"');
}

void ListenBrainzFormat::Add(const Play& play) {
  std::string& line = out_.text();
  line.append(kOpening);
  line.append(std::to_string(play.utc_time));
  line.append(", \"track_metadata\": {\"artist_name\": ");
  TitleParts parts = NamesOf(play);
  if (parts.artist.empty()) {
    line.append("\"[unknown]\"");
  } else {
    AppendString(parts.artist, play.text_known, &line);
  }
  line.append(", \"track_name\": ");
  AppendString(parts.title, play.text_known, &line);
  // Album and player are passed as UTF-8 whatever `text_known` says, which speaks for artist and
  // title only.
  if (!play.album.empty()) {
    line.append(", \"release_name\": ");
    AppendString(play.album, true, &line);
  }
  line.append(", \"additional_info\": {");
  // Each optional field brings its own trailing comma, which is valid because the submission
  // client always follows.
  if (!play.player.empty()) {
    line.append("\"media_player\": ");
    AppendString(play.player, true, &line);
    line.append(", ");
  }
  if (play.length_ms > 0) {  // a length of 0 (a stream's) tells none
    line.append("\"duration_ms\": ").append(std::to_string(play.length_ms)).append(", ");
  }
  line.append(
      "\"submission_client\": \"plog\", "
      "\"submission_client_version\": \"" PLOG_VERSION "\"}}}\n");
  out_.Written();
}
