/*
 * Reads a whole listen log in parallel ranges and joins them in the log's order, and makes the
 * stored title of a play in the bytes of a code page. CodePageEncoder must be loaded before
 * StoredTitleOf uses it. ReadListenPlays lets threads fill separate ranges, then matches lines
 * across ranges and appends the plays on the calling thread.
 */
#include "export/listen_plays.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/code_page_table.h"
#include "common/listen_log.h"
#include "common/parallel_work.h"
#include "common/utf8_text.h"
#include "export/listen_range.h"
#include "export/stored_plays.h"
#include "export/title_text.h"

namespace {

constexpr int kMostThreads = 16;

}  // namespace

void SeeListenPlay(const ListenPlay& listen, Play* play) {
  play->local_time = listen.local_time;
  play->utc_time = listen.utc_time;
  play->stored_title = listen.stored_title;
  play->text_known = listen.text_known;
  play->artist = listen.artist;
  play->title = listen.title;
  play->album = listen.album;
  play->length_ms = listen.length_ms;
  play->played_ms = listen.played_ms;
  play->player = listen.player;
}

// Builds a table sorted by code point, which Encode searches by halves. UTF-8 needs no table.
// After a false the table is empty, and Encode would give '?' for every character.
bool CodePageEncoder::Load(int code_page) {
  utf8_ = code_page == kUtf8CodePage;
  bytes_.clear();
  if (utf8_) return true;
  uint32_t code_points[256];
  if (!ReadCodePageTable(code_page, code_points)) return false;
  // The lowest byte wins where a page gives one character twice.
  for (int byte = 255; byte >= 1; --byte) {
    bytes_.emplace_back(code_points[byte], static_cast<char>(byte));
  }
  std::stable_sort(bytes_.begin(), bytes_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

std::string CodePageEncoder::Encode(std::string_view utf8, size_t max_bytes) const {
  std::string out;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t start = at;
    uint32_t code_point = NextUtf8Char(utf8, &at);
    if (utf8_) {
      // A character is kept whole or not at all: with 254 bytes written and a limit of 255, a
      // two-byte character ends the text.
      if (out.size() + (at - start) > max_bytes) break;
      out.append(utf8.substr(start, at - start));
      continue;
    }
    if (out.size() + 1 > max_bytes) break;
    auto found = std::lower_bound(bytes_.begin(), bytes_.end(), code_point,
                                  [](const auto& pair, uint32_t c) { return pair.first < c; });
    // A character the page lacks still takes one byte, as '?'.
    out += found != bytes_.end() && found->first == code_point ? found->second : '?';
  }
  return out;
}

std::string StoredTitleOf(std::string_view artist, std::string_view title,
                          const CodePageEncoder& encoder) {
  // Without an artist there is no " - " either. The limit of 255 counts encoded bytes, not
  // characters.
  if (artist.empty()) return encoder.Encode(title, 255);
  std::string text;
  text.reserve(artist.size() + 3 + title.size());
  text.append(artist).append(" - ").append(title);
  return encoder.Encode(text, 255);
}

int ListenLogThreads(int processors) { return std::clamp(processors, 1, kMostThreads); }

std::vector<int64_t> ListenLogRanges(int64_t size) {
  // Small, so that the first plays go out soon after the readers start and
  // a range read ahead holds little; large enough that a range's reader
  // costs little beside its reading.
  constexpr int64_t kRangeBytes = int64_t{4} << 20;
  // Ranges are at least 4 MiB except in a smaller log, which is one range, as is an empty one. 10
  // MiB gives a count of 2, with starts at 0 and 5242880.
  const int64_t count = std::max<int64_t>(size / kRangeBytes, 1);
  std::vector<int64_t> starts;
  for (int64_t i = 0; i < count; ++i) starts.push_back(size / count * i);
  return starts;
}

ListenLogRead ReadListenPlays(FileSystem& files, const ShortText& name,
                              const CodePageEncoder& encoder, const std::vector<int64_t>& starts,
                              int threads, StoredPlays* plays) {
  std::vector<RangeRead> ranges(starts.size());
  // Each thread takes the next range not yet taken, until none is left.
  std::atomic<size_t> next{0};
  // `starts` must hold at least one range, as clamp needs an upper bound of 1 or more. Each thread
  // writes only to the ranges it took, so the results need no lock.
  RunInParallel(std::clamp<int>(threads, 1, static_cast<int>(ranges.size())), [&](int) {
    for (size_t at; (at = next.fetch_add(1)) < starts.size();) {
      // The last range has no end of its own, so it takes in what was appended after the starts
      // were worked out.
      const int64_t to = at + 1 < starts.size() ? starts[at + 1] : INT64_MAX;
      ReadRange(files, name, starts[at], to, encoder, &ranges[at]);
    }
  });
  ListenLogRead read;
  for (size_t k = 0; k < ranges.size(); ++k) {
    // Goes through the ranges in the log's order, so that a listen's last line is applied last,
    // and before the plays are moved out below.
    MatchEarlierLines(ranges, 0, k);
    read.damaged += ranges[k].read.damaged;
    // The first failure in the log's order is kept, whichever thread met it first; damaged lines
    // are summed over all ranges even so.
    if (read.status == StreamStatus::Ok) {
      read.status = ranges[k].read.status;
      read.error_code = ranges[k].read.error_code;
    }
  }
  for (RangeRead& range : ranges) plays->Append(std::move(range.plays));
  return read;
}
