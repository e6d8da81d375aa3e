#include "export/merged_history.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "export/play.h"

namespace {

constexpr int64_t kSameRecordSeconds = 2;
constexpr int64_t kSamePlaySeconds = 10;

struct Entry {
  ListenPlay* play;
  int input;
  bool listen_log;
};

struct Kept {
  ListenPlay* play;
  bool listen_log;
  std::vector<int> inputs;  // every input that gave it
};

// "artist - title", or the title alone: how a player that gives no artist
// shows both.
std::string JoinedText(const ListenPlay& play) {
  return play.artist.empty() ? play.title : play.artist + " - " + play.title;
}

bool SameArtistAndTitle(const ListenPlay& a, const ListenPlay& b) {
  if (a.text_known && b.text_known) {
    if (a.artist == b.artist) return a.title == b.title;
    return (a.artist.empty() || b.artist.empty()) && JoinedText(a) == JoinedText(b);
  }
  TitleParts one = SplitTitle(a.stored_title);
  TitleParts other = SplitTitle(b.stored_title);
  return one.artist == other.artist && one.title == other.title;
}

bool OneListen(const Kept& kept, const Entry& entry) {
  if (std::find(kept.inputs.begin(), kept.inputs.end(), entry.input) != kept.inputs.end()) {
    return false;  // two plays of one input are two listens
  }
  const ListenPlay& a = *kept.play;
  const ListenPlay& b = *entry.play;
  const ListenPlay& record = kept.listen_log ? b : a;
  if (kept.listen_log != entry.listen_log && !record.text_known &&
      a.stored_title == b.stored_title &&
      std::llabs(a.local_time - b.local_time) <= kSameRecordSeconds) {
    return true;
  }
  return b.utc_time - a.utc_time < kSamePlaySeconds && SameArtistAndTitle(a, b);
}

// How much an input tells of a play: a listen log most, then an export that
// keeps the artist and title as text (a scrobbler log, ListenBrainz), then a
// play log.
int Knowledge(const ListenPlay& play, bool listen_log) {
  return listen_log ? 2 : play.text_known ? 1 : 0;
}

}  // namespace

std::vector<ListenPlay> MergeHistory(std::vector<InputPlays>& inputs) {
  std::vector<Entry> entries;
  for (size_t i = 0; i < inputs.size(); ++i) {
    for (ListenPlay& play : inputs[i].plays) {
      entries.push_back({&play, static_cast<int>(i), inputs[i].listen_log});
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.play->utc_time < b.play->utc_time;
  });
  std::vector<Kept> kept;
  size_t window = 0;  // the first kept play less than 10 seconds before the entry
  for (const Entry& entry : entries) {
    while (window < kept.size() &&
           entry.play->utc_time - kept[window].play->utc_time >= kSamePlaySeconds) {
      ++window;
    }
    bool merged = false;
    for (size_t k = window; k < kept.size() && !merged; ++k) {
      if (!OneListen(kept[k], entry)) continue;
      merged = true;
      kept[k].inputs.push_back(entry.input);
      if (Knowledge(*entry.play, entry.listen_log) > Knowledge(*kept[k].play, kept[k].listen_log)) {
        // The later input knows more of it; the earlier time stays.
        int64_t utc = kept[k].play->utc_time;
        WallClockTime local = kept[k].play->local_time;
        kept[k].play = entry.play;
        kept[k].listen_log = entry.listen_log;
        if (utc < entry.play->utc_time) {
          entry.play->utc_time = utc;
          entry.play->local_time = local;
        }
      }
    }
    if (!merged) kept.push_back({entry.play, entry.listen_log, {entry.input}});
  }
  std::vector<ListenPlay> history;
  history.reserve(kept.size());
  for (Kept& k : kept) history.push_back(std::move(*k.play));
  return history;
}
