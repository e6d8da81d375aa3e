/*
 * Reads a play log as a run of plays in rising UTC. Open walks the log once to check its records
 * and order, then reopens it for the pass that gives the plays. If the order holds, Next streams
 * them, keeping one play back until the following stamped record tells its seconds_to_next.
 * Otherwise HoldWhole loads all plays and sorts them, and Next serves them from memory.
 */
#include "export/play_log_source.h"

#include <algorithm>
#include <numeric>

#include "common/play_log.h"
#include "common/wall_clock_time.h"

namespace {

// A play-log record knows nothing of what a listen log adds.
void ClearListenFacts(ListenPlay* play) {
  play->text_known = false;
  play->artist.clear();
  play->title.clear();
  play->album.clear();
  play->length_ms = -1;
  play->played_ms = -1;
  play->player.clear();
}

void TakeRecord(const PlayRecord& record, WallClockTime local, int64_t utc, HistoryPlay* play) {
  play->play.utc_time = utc;
  play->play.local_time = local;
  play->play.stored_title.assign(record.title);
  ClearListenFacts(&play->play);
  play->stamp = record.stamp;
  play->seconds_to_next = -1;
}

}  // namespace

PlayLogSource::PlayLogSource(FileSystem& files, LocalZone& zone)
    : zone_(zone), walk_(files), resolver_(zone) {}

void PlayLogSource::Open(const ShortText& path) {
  path_ = path;
  walk_.Open(path_);
  status_ = walk_.status();
  error_code_ = walk_.error_code();
  if (status_ != StreamStatus::Ok) return;
  // The first pass has its own resolver, times and previous value, so that the members are still
  // unused when the second pass starts.
  UtcResolver resolver(zone_);
  StampTimes times;
  int64_t previous = UtcResolver::kNoPrevious;
  int64_t last_play = UtcResolver::kNoPrevious;
  bool in_order = true;
  size_t plays = 0;
  size_t title_bytes = 0;
  PlayRecord record;
  while (walk_.Next(&record)) {
    std::optional<WallClockTime> local = times.Of(record.stamp);
    if (!local) continue;
    // Records that are not plays also move the previous time on, as they do in NextStamped, so
    // both passes resolve a stamp alike.
    previous = resolver.ToUtc(*local, previous);
    if (!NamesAPlay(record.title)) continue;
    in_order = in_order && previous >= last_play;
    last_play = previous;
    ++plays;
    title_bytes += record.title.size();
  }
  if (walk_.status() == StreamStatus::AccessFailed) return Fail();
  // The second pass stops at this offset, so records appended in the meantime are neither given
  // nor missing from the order check.
  end_ = walk_.end();
  size_ = end_;
  walk_.Close();
  walk_.Open(path_);
  if (walk_.status() != StreamStatus::Ok) {
    status_ = StreamStatus::AccessFailed;
    error_code_ = walk_.error_code();
    return;
  }
  if (!in_order) HoldWhole(plays, title_bytes);
}

void PlayLogSource::Fail() {
  status_ = walk_.status();
  error_code_ = walk_.error_code();
  walk_.Close();
}

// Gives the next record whose stamp is a valid time, play or not, and skips the others. On false
// the walk is closed, and status_ tells a failed read from the end.
bool PlayLogSource::NextStamped(PlayRecord* record, WallClockTime* local, int64_t* utc) {
  while (walk_.Next(record)) {
    if (record->offset >= end_) break;
    position_ = record->offset;
    std::optional<WallClockTime> stamp_time = times_.Of(record->stamp);
    if (!stamp_time) continue;
    previous_utc_ = resolver_.ToUtc(*stamp_time, previous_utc_);
    *local = *stamp_time;
    *utc = previous_utc_;
    return true;
  }
  if (walk_.status() == StreamStatus::AccessFailed) {
    Fail();
  } else {
    walk_.Close();
  }
  return false;
}

// Plays at 100 and 340 seconds with a non-play record at 160 between them: the first is given with
// 60, and the second waits for its own next record.
bool PlayLogSource::Next(HistoryPlay* next) {
  if (failed()) return false;
  if (whole_) {
    if (given_ == order_.size()) return false;
    const Held& held = held_[order_[given_++]];
    PlayRecord record;
    record.stamp = held.stamp;
    record.title = std::string_view(titles_).substr(held.title_at, held.title_length);
    TakeRecord(record, held.local_time, held.utc_time, next);
    next->seconds_to_next = held.seconds_to_next;
    return true;
  }
  PlayRecord record;
  WallClockTime local;
  int64_t utc;
  while (NextStamped(&record, &local, &utc)) {
    // Noted before the record just read can set waiting_ again for itself.
    const bool gave = waiting_;
    if (waiting_) {
      pending_.seconds_to_next = utc - pending_.play.utc_time;
      GivePending(next);
    }
    if (NamesAPlay(record.title)) {
      TakeRecord(record, local, utc, &pending_);
      waiting_ = true;
    }
    if (gave) return true;
  }
  // The log's last play has nothing after it and keeps its -1; after a failed read the waiting
  // play is not given.
  if (!waiting_ || failed()) return false;
  GivePending(next);
  return true;
}

// Hands the play waiting over to `*next`, its title by a swap of storage.
void PlayLogSource::GivePending(HistoryPlay* next) {
  next->play.stored_title.swap(pending_.play.stored_title);
  next->play.utc_time = pending_.play.utc_time;
  next->play.local_time = pending_.play.local_time;
  ClearListenFacts(&next->play);
  next->stamp = pending_.stamp;
  next->seconds_to_next = pending_.seconds_to_next;
  waiting_ = false;
}

// Uses up the walk Open has just reopened. The gaps are filled in log order, before sorting, so
// one may be negative where the clock was set back.
void PlayLogSource::HoldWhole(size_t plays, size_t title_bytes) {
  held_.reserve(plays);
  titles_.reserve(title_bytes);
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t waiting = kNone;  // the play whose next record is not yet read
  PlayRecord record;
  WallClockTime local;
  int64_t utc;
  while (NextStamped(&record, &local, &utc)) {
    if (waiting != kNone) held_[waiting].seconds_to_next = utc - held_[waiting].utc_time;
    waiting = kNone;
    if (!NamesAPlay(record.title)) continue;
    waiting = held_.size();
    // The title is kept as an offset, which stays right if titles_ moves as it grows.
    held_.push_back({utc, -1, local, record.stamp, static_cast<uint32_t>(titles_.size()),
                     static_cast<uint8_t>(record.title.size())});
    titles_.append(record.title);
  }
  // Places, not plays, are sorted: a quarter of the memory a sorted copy of
  // the plays would take.
  order_.resize(held_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  // Stable, so plays of the same second keep their log order.
  std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    return held_[a].utc_time < held_[b].utc_time;
  });
  whole_ = true;
}
