#include "export/listen_range.h"

#include <string>

#include "common/listen_log.h"

void ReadRange(FileSystem& files, const ShortText& name, int64_t from, int64_t to,
               const CodePageEncoder& encoder, RangeRead* range) {
  range->plays.Clear();
  range->ids.Clear();
  range->earlier.clear();
  ListenLogReader reader(files);
  reader.Open(name, from, to);
  // Room for the listens of a range of writer's lines, which take at least
  // some 400 bytes each (a begin and an end): no copies as the plays grow,
  // and room never used costs no memory.
  constexpr int64_t kLeastListenBytes = 400;
  const int64_t bytes = std::min(reader.size(), to) - from;
  range->plays.Reserve(bytes > 0 ? static_cast<size_t>(bytes / kLeastListenBytes) : 0);
  ListenEventView event;
  Play play;
  std::string stored;  // made from the artist and title where the line has none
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
    if (!event.stored.empty()) {
      play.stored_title = event.stored;
    } else {
      stored = StoredTitleOf(event.artist, event.title, encoder);
      play.stored_title = stored;
    }
    if (play.stored_title.empty()) continue;  // nothing to name it by
    play.text_known = !event.title.empty();
    play.artist = event.artist;
    play.title = event.title;
    play.album = event.album;
    play.length_ms = event.length_ms;
    play.played_ms = -1;
    play.player = event.player;
    range->ids.Set(event.id, range->plays.size());
    range->plays.Add(play);
  }
  range->read = {reader.status(), reader.error_code(), reader.damaged()};
}

void MatchEarlierLines(std::vector<RangeRead>& ranges, size_t first, size_t k) {
  // The latest begin of the id before the line, in the nearest range first.
  for (const auto& [id, played_ms] : ranges[k].earlier) {
    for (size_t j = k; j-- > first;) {
      if (const size_t* place = ranges[j].ids.Find(id)) {
        ranges[j].plays.set_played_ms(*place, played_ms);
        break;
      }
    }
  }
}
