#include "export/merged_history.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr int64_t kSameRecordSeconds = 2;
constexpr int64_t kSamePlaySeconds = 10;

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
  // A stored title splits into its artist and title one way only
  // (SplitTitle), so equal parts are equal stored titles: none need be split.
  return a.stored_title == b.stored_title;
}

// Whether `b`, of another input than `a` and not earlier, is the same
// listen; `*_listen_log`: the play is a listen log's.
bool OneListen(const ListenPlay& a, bool a_listen_log, const ListenPlay& b, bool b_listen_log) {
  const ListenPlay& record = a_listen_log ? b : a;
  if (a_listen_log != b_listen_log && !record.text_known && a.stored_title == b.stored_title &&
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

void MergedHistory::Add(PlaySource& source, bool listen_log) {
  inputs_.push_back({&source, listen_log, {}, {}});
}

void MergedHistory::Start() {
  started_ = true;
  for (size_t i = 0; i < inputs_.size(); ++i) Fetch(static_cast<int>(i));
}

// Whether `a` comes after `b`: by time, then by the order of the inputs.
bool MergedHistory::Later(const Upcoming& a, const Upcoming& b) {
  return a.utc_time != b.utc_time ? a.utc_time > b.utc_time : a.input > b.input;
}

// Reads the next play of `input` into the heap, if it has one.
void MergedHistory::Fetch(int input) {
  Input& in = inputs_[input];
  HistoryPlay* play = Storage(in);
  if (!in.source->Next(play)) return;
  in.free.pop_back();
  heap_.push_back({play->play.utc_time, input, play});
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

// Puts the next play of `input`, the heap's first, in the first's place, or
// takes the first out where `input` has no more; then restores the heap.
void MergedHistory::Refill(int input) {
  Input& in = inputs_[input];
  HistoryPlay* play = Storage(in);
  if (in.source->Next(play)) {
    in.free.pop_back();
    heap_.front() = {play->play.utc_time, input, play};
  } else {
    heap_.front() = heap_.back();
    heap_.pop_back();
  }
  // Sift the first down: the heap is small, one per input.
  const size_t size = heap_.size();
  size_t at = 0;
  for (;;) {
    size_t child = 2 * at + 1;
    if (child >= size) break;
    if (child + 1 < size && Later(heap_[child], heap_[child + 1])) ++child;
    if (!Later(heap_[at], heap_[child])) break;
    std::swap(heap_[at], heap_[child]);
    at = child;
  }
}

// A free place for the next play of `in`.
HistoryPlay* MergedHistory::Storage(Input& in) {
  if (in.free.empty()) {
    in.plays.emplace_back();
    in.free.push_back(&in.plays.back());
  }
  return in.free.back();
}

MergedHistory::Kept& MergedHistory::PushKept() {
  if (count_ == kept_.size()) {
    std::vector<Kept> larger(std::max<size_t>(8, kept_.size() * 2));
    for (size_t i = 0; i < count_; ++i) larger[i] = std::move(KeptAt(i));
    kept_ = std::move(larger);
    first_ = 0;
  }
  ++count_;
  return KeptAt(count_ - 1);
}

// The next play of an input joins the listen it is part of, or is held back
// as a listen of its own.
void MergedHistory::Take(const Upcoming& next) {
  const int input = next.input;
  HistoryPlay* entry = next.play;
  const bool listen_log = inputs_[input].listen_log;
  for (size_t i = 0; i < count_; ++i) {
    Kept& kept = KeptAt(i);
    if (std::find(kept.inputs.begin(), kept.inputs.end(), input) != kept.inputs.end()) {
      continue;  // two plays of one input are two listens
    }
    if (!OneListen(kept.play->play, kept.listen_log, entry->play, listen_log)) continue;
    kept.inputs.push_back(input);
    if (Knowledge(entry->play, listen_log) <= Knowledge(kept.play->play, kept.listen_log)) {
      return Release(input, entry);
    }
    // The later input knows more of it; the earlier time, and what followed
    // that play, stay.
    const HistoryPlay& first = *kept.play;
    if (first.play.utc_time < entry->play.utc_time) {
      entry->play.utc_time = first.play.utc_time;
      entry->play.local_time = first.play.local_time;
      entry->stamp = first.stamp;
    }
    entry->seconds_to_next = first.seconds_to_next;
    Release(kept.input, kept.play);
    kept.play = entry;
    kept.input = input;
    kept.listen_log = listen_log;
    return;
  }
  Kept& kept = PushKept();
  kept.play = entry;
  kept.input = input;
  kept.listen_log = listen_log;
  kept.inputs.assign(1, input);
}

bool MergedHistory::Next(const HistoryPlay** play) {
  if (inputs_.size() == 1) {
    // One input has no other to pair with.
    Input& in = inputs_[0];
    if (in.plays.empty()) in.plays.emplace_back();
    if (!in.source->Next(&in.plays.front())) return false;
    *play = &in.plays.front();
    return true;
  }
  if (!started_) Start();
  if (given_.play) Release(given_.input, given_.play);
  given_.play = nullptr;
  for (;;) {
    if (count_ > 0) {
      Kept& front = KeptAt(0);
      if (heap_.empty() || heap_.front().utc_time - front.play->play.utc_time >= kSamePlaySeconds) {
        // No play still to come can be the same listen.
        given_.play = front.play;
        given_.input = front.input;
        first_ = (first_ + 1) & (kept_.size() - 1);
        --count_;
        *play = given_.play;
        return true;
      }
    }
    if (heap_.empty()) return false;
    const Upcoming next = heap_.front();
    Take(next);
    Refill(next.input);
  }
}
