/*
 * Turns a scrobbler log into plays. BeginsAsScrobblerLog tells the format from the first line;
 * ReadScrobblerLog then settles from the header whether times are UTC, parses each later line into
 * an entry and adds it as a play with both its UTC and local time. One entry and one play serve
 * all lines, their strings swapped between them.
 */
#include "export/scrobbler_input.h"

#include "common/utf8_text.h"

namespace {

constexpr std::string_view kVersionStart = "#AUDIOSCROBBLER/1.";
constexpr std::string_view kUnknownArtist = "[unknown]";
// 9999-12-31T23:59:59Z, the last moment a history's times reach.
constexpr int64_t kLastTime = 253402300799;

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// Digits as a count up to `most`; -1 for anything else.
int64_t ReadCount(std::string_view text, int64_t most) {
  // Eighteen digits always fit in int64_t, so the loop cannot overflow before the value is held
  // against `most`. Leading zeros count towards the 18.
  if (!AllDigits(text) || text.size() > 18) return -1;
  int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value <= most ? value : -1;
}

std::string ValidText(std::string_view text) {
  std::string valid;
  AppendValidUtf8(text, &valid);
  return valid;
}

}  // namespace

// A `head` without an LF is refused, as its first line may be cut off.
bool BeginsAsScrobblerLog(std::string_view head) {
  const size_t lf = head.find('\n');
  if (lf == std::string_view::npos) return false;
  std::string_view line = head.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line.substr(0, kVersionStart.size()) == kVersionStart &&
         AllDigits(line.substr(kVersionStart.size()));
}

bool ParseScrobblerLine(std::string_view line, ScrobblerEntry* entry) {
  // The ninth place only shows that a line has too many fields: eight tabs or more bring `count`
  // to 9, which is refused below.
  std::string_view fields[9];
  size_t count = 0;
  for (size_t start = 0; count < 9; ++count) {
    const size_t tab = line.find('\t', start);
    fields[count] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (tab == std::string_view::npos) {
      ++count;
      break;
    }
    start = tab + 1;
  }
  if (count < 7 || count > 8 || fields[2].empty()) return false;
  const int64_t time = ReadCount(fields[6], kLastTime);
  if (time < 0) return false;
  *entry = ScrobblerEntry();
  if (fields[0] != kUnknownArtist) entry->artist = ValidText(fields[0]);
  entry->album = ValidText(fields[1]);
  entry->title = ValidText(fields[2]);
  // The bound keeps the product with 1000 inside int64_t. A duration that cannot be read leaves
  // the length at -1 and does not make the line damaged.
  const int64_t seconds = ReadCount(fields[4], int64_t{1} << 40);
  if (seconds > 0) entry->length_ms = seconds * 1000;
  entry->skipped = fields[5] == "S";
  entry->time = time;
  return true;
}

void ReadScrobblerLog(InputPieces& pieces, const CodePageEncoder& encoder, UtcResolver& resolver,
                      StoredPlays* plays, int64_t* damaged) {
  bool in_header = true;
  bool utc = false;  // a log that names no zone has local times
  int64_t previous = UtcResolver::kNoPrevious;
  std::string_view line;
  ScrobblerEntry entry;
  ListenPlay play;
  while (pieces.Next(&line)) {
    // The first line without a leading '#', even an empty one, ends the header; after it a '#' is
    // the start of an entry's artist.
    if (in_header && !line.empty() && line[0] == '#') {
      if (line.substr(0, 4) == "#TZ/") utc = line.substr(4) == "UTC";
      continue;
    }
    in_header = false;
    if (line.empty()) continue;
    if (!ParseScrobblerLine(line, &entry)) {
      ++*damaged;
      continue;
    }
    if (utc) {
      play.utc_time = entry.time;
      play.local_time = resolver.ToLocal(entry.time);
    } else {
      play.local_time = entry.time;
      // Each moment is passed on to the next call, so entries must be resolved in log order.
      play.utc_time = previous = resolver.ToUtc(entry.time, previous);
    }
    // Must come before the swaps, which take the texts out of `entry`.
    play.stored_title = StoredTitleOf(entry.artist, entry.title, encoder);
    play.text_known = true;
    std::swap(play.artist, entry.artist);
    std::swap(play.title, entry.title);
    std::swap(play.album, entry.album);
    play.length_ms = entry.length_ms;
    play.played_ms = entry.skipped ? 0 : -1;
    plays->Add(play);
  }
  *damaged += pieces.damaged();
}
