// Several inputs as one history: their plays merged by UTC time, each listen
// once.
//
// Each input gives its plays in UTC order (export/play_source.h); the merge
// takes the earliest next play of all inputs in turn, holding a play back
// only while a play of another input may still be the same listen (less than
// 10 seconds), so it streams whatever the inputs' size. The merge is stable:
// plays of equal times keep the order of their inputs. Two plays of two
// different inputs are one listen when
//   - one is a play-log record and the other a listen-log listen with the
//     same stored title, their local times at most 2 seconds apart: the
//     record the recorder wrote for that listen; or
//   - their artist and title are the same (as text where both inputs kept
//     it, a title alone the same as "artist - title"; else as their stored
//     titles split) and they start less than 10 seconds apart (by UTC): the
//     same play reached both inputs.
// The listen kept has the earlier time and that play's seconds to the next,
// with the facts of the input that knows most of it: a listen log, then one
// that keeps the text (a scrobbler log, a ListenBrainz export), then a play
// log.
#ifndef PLOG_EXPORT_MERGED_HISTORY_H_
#define PLOG_EXPORT_MERGED_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "export/listen_plays.h"
#include "export/play_source.h"
#include "export/stored_plays.h"

struct InputPlays {
  bool listen_log = false;
  StoredPlays plays;  // in the input's order
};

class MergedHistory {
 public:
  // `source` outlives the merge; `listen_log`: its plays are a listen log's.
  void Add(PlaySource& source, bool listen_log);

  // The next listen of the history, valid until the next call; false at the
  // end of every input.
  bool Next(const HistoryPlay** play);

 private:
  struct Input {
    PlaySource* source;
    bool listen_log;
    // Storage of its plays: a play fetched stays where the source wrote it
    // until the merge gives it out or drops it; then it is free again.
    std::deque<HistoryPlay> plays;
    std::vector<HistoryPlay*> free;
  };
  struct Upcoming {
    int64_t utc_time;
    int input;
    HistoryPlay* play;
  };
  struct Kept {
    HistoryPlay* play;
    int input;  // whose storage holds it
    bool listen_log;
    std::vector<int> inputs;  // every input that gave it
  };

  void Start();
  void Fetch(int input);
  void Refill(int input);
  HistoryPlay* Storage(Input& in);
  void Take(const Upcoming& next);
  static bool Later(const Upcoming& a, const Upcoming& b);
  void Release(int input, HistoryPlay* play) { inputs_[input].free.push_back(play); }
  Kept& KeptAt(size_t i) { return kept_[(first_ + i) & (kept_.size() - 1)]; }
  Kept& PushKept();

  std::vector<Input> inputs_;
  bool started_ = false;
  std::vector<Upcoming> heap_;  // the next play of each input that has one, the earliest first
  // The plays held back, in UTC order: a ring of reused slots, as many as a
  // power of two.
  std::vector<Kept> kept_;
  size_t first_ = 0;
  size_t count_ = 0;
  Kept given_{nullptr, -1, false, {}};  // given out by the last Next
};

#endif  // PLOG_EXPORT_MERGED_HISTORY_H_
