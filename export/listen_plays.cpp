#include "export/listen_plays.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/code_page_table.h"
#include "common/listen_log.h"
#include "common/parallel_work.h"
#include "common/utf8_text.h"
#include "export/stored_plays.h"
#include "export/title_text.h"

namespace {

constexpr int kMostThreads = 16;

// A listen's id: its place among the plays. The writer gives each listen an
// id above every one before it, and its later lines soon after its begin, so
// the ids stand sorted in a vector, and a search starts at its end; a log of
// another order is still read right, only more slowly.
class ListenIds {
 public:
  void Set(int64_t id, size_t place) {
    const size_t at = ids_.empty() || ids_.back().first < id ? ids_.size() : LowerBound(id);
    if (at < ids_.size() && ids_[at].first == id) {
      ids_[at].second = place;
    } else {
      ids_.emplace(ids_.begin() + static_cast<ptrdiff_t>(at), id, place);
    }
  }

  const size_t* Find(int64_t id) const {
    // The last listens first: a pause, a resume or an end of one still open.
    const size_t size = ids_.size();
    for (size_t back = 1; back <= std::min<size_t>(size, 4); ++back) {
      if (ids_[size - back].first == id) return &ids_[size - back].second;
    }
    const size_t at = LowerBound(id);
    return at < size && ids_[at].first == id ? &ids_[at].second : nullptr;
  }

 private:
  size_t LowerBound(int64_t id) const {
    auto found =
        std::lower_bound(ids_.begin(), ids_.end(), id,
                         [](const auto& entry, int64_t value) { return entry.first < value; });
    return static_cast<size_t>(found - ids_.begin());
  }

  std::vector<std::pair<int64_t, size_t>> ids_;  // by id
};

// The reading of one range of a listen log: its listens, and the later lines
// whose listen begins before the range.
struct RangeRead {
  StoredPlays plays;
  ListenIds ids;                                     // places in plays
  std::vector<std::pair<int64_t, int64_t>> earlier;  // id and time played, in the log's order
  ListenLogRead read;
};

void ReadRange(FileSystem& files, const ShortText& name, int64_t from, int64_t to,
               const CodePageEncoder& encoder, RangeRead* range) {
  ListenLogReader reader(files);
  reader.Open(name, from, to);
  // Room for the listens of a range of writer's lines, which take at least
  // some 400 bytes each (a begin and an end): no copies as the plays grow,
  // and room never used costs no memory.
  constexpr int64_t kLeastListenBytes = 400;
  const int64_t bytes = std::min(reader.size(), to) - from;
  range->plays.Reserve(bytes > 0 ? static_cast<size_t>(bytes / kLeastListenBytes) : 0);
  ListenEvent event;
  ListenPlay play;
  while (reader.Next(&event)) {
    if (event.kind != ListenEventKind::Begin) {
      if (const size_t* place = range->ids.Find(event.id)) {
        range->plays.set_played_ms(*place, event.played_ms);
      } else if (from > 0) {
        range->earlier.emplace_back(event.id, event.played_ms);
      }
      continue;
    }
    // Floor division: a start before 1970 still falls in its own second.
    int64_t utc = event.time.utc_ms / 1000 - (event.time.utc_ms % 1000 < 0 ? 1 : 0);
    play.utc_time = utc;
    play.local_time = utc + int64_t{event.time.offset_minutes} * 60;
    // The event's texts are swapped in, not copied: the next line's reading
    // reuses the storage it gets back.
    if (!event.stored.empty()) {
      std::swap(play.stored_title, event.stored);
    } else {
      play.stored_title = StoredTitleOf(event.artist, event.title, encoder);
    }
    if (play.stored_title.empty()) continue;  // nothing to name it by
    play.text_known = !event.title.empty();
    std::swap(play.artist, event.artist);
    std::swap(play.title, event.title);
    std::swap(play.album, event.album);
    play.length_ms = event.length_ms;
    play.played_ms = -1;
    std::swap(play.player, event.player);
    range->ids.Set(event.id, range->plays.size());
    range->plays.Add(play);
  }
  range->read = {reader.status(), reader.error_code(), reader.damaged()};
}

}  // namespace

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
      if (out.size() + (at - start) > max_bytes) break;
      out.append(utf8.substr(start, at - start));
      continue;
    }
    if (out.size() + 1 > max_bytes) break;
    auto found = std::lower_bound(bytes_.begin(), bytes_.end(), code_point,
                                  [](const auto& pair, uint32_t c) { return pair.first < c; });
    out += found != bytes_.end() && found->first == code_point ? found->second : '?';
  }
  return out;
}

std::string StoredTitleOf(std::string_view artist, std::string_view title,
                          const CodePageEncoder& encoder) {
  if (artist.empty()) return encoder.Encode(title, 255);
  std::string text;
  text.reserve(artist.size() + 3 + title.size());
  text.append(artist).append(" - ").append(title);
  return encoder.Encode(text, 255);
}

int ListenLogThreads(int processors) { return std::clamp(processors, 1, kMostThreads); }

std::vector<int64_t> ListenLogRanges(int64_t size, int processors) {
  // Large enough that a range's reader costs little beside its reading;
  // several a thread, so that a thread slowed by other work on the machine
  // leaves its later ranges to the others.
  constexpr int64_t kLeastRangeBytes = int64_t{16} << 20;
  constexpr int kRangesPerThread = 4;
  const int64_t count = std::clamp<int64_t>(size / kLeastRangeBytes, 1,
                                            kRangesPerThread * ListenLogThreads(processors));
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
  RunInParallel(std::clamp<int>(threads, 1, static_cast<int>(ranges.size())), [&](int) {
    for (size_t at; (at = next.fetch_add(1)) < starts.size();) {
      const int64_t to = at + 1 < starts.size() ? starts[at + 1] : INT64_MAX;
      ReadRange(files, name, starts[at], to, encoder, &ranges[at]);
    }
  });
  ListenLogRead read;
  for (size_t k = 0; k < ranges.size(); ++k) {
    // The latest begin of the id before the line, in the nearest range first.
    for (const auto& [id, played_ms] : ranges[k].earlier) {
      for (size_t j = k; j-- > 0;) {
        if (const size_t* place = ranges[j].ids.Find(id)) {
          ranges[j].plays.set_played_ms(*place, played_ms);
          break;
        }
      }
    }
    read.damaged += ranges[k].read.damaged;
    if (read.status == StreamStatus::Ok) {
      read.status = ranges[k].read.status;
      read.error_code = ranges[k].read.error_code;
    }
  }
  for (RangeRead& range : ranges) plays->Append(std::move(range.plays));
  return read;
}
