#include "export/listen_play_stream.h"

#include <algorithm>
#include <utility>

ListenPlayStream::ListenPlayStream(FileSystem& files, const ShortText& name,
                                   const CodePageEncoder& encoder)
    : files_(files), name_(name), encoder_(encoder) {}

ListenPlayStream::~ListenPlayStream() { Stop(); }

bool ListenPlayStream::Start(const std::vector<int64_t>& starts, int threads, size_t window) {
  // One range gives nothing out before its end: read whole, on the calling
  // thread alone.
  if (starts.size() < 2) return false;
  FileFacts facts;
  if (!files_.Inspect(name_, &facts).ok) return false;
  window_ = std::max<size_t>(window, 1);
  starts_ = starts;
  size_ = facts.size;
  states_.assign(starts_.size(), kWaiting);
  ranges_.resize(starts_.size());
  // The readers and this thread look at the log first, all of them, and each
  // reader goes on to read the first ranges once no range is left to look
  // at: the look's answer is needed only to give them out. A reader that
  // cannot start leaves its ranges to the caller, which reads each range it
  // needs that no reader has taken.
  look_ = std::make_unique<ListenLogLook>(files_, name_, starts_, size_);
  readers_.Start(std::clamp<int>(threads, 0, static_cast<int>(starts_.size())),
                 [this](int) { Work(); });
  while (look_->LookAtNext()) {
  }
  lock_.Lock();
  while (!look_->done()) lock_.Wait();
  lock_.Unlock();
  ListenLogOrder order = look_->Order(window_ - 1);
  if (!order.in_order) {
    Stop();
    return false;
  }
  reach_ = std::move(order.reach);
  return true;
}

void ListenPlayStream::Stop() {
  lock_.Lock();
  stopping_ = true;
  lock_.WakeAll();
  lock_.Unlock();
  readers_.Join();
}

void ListenPlayStream::Read(size_t k) {
  states_[k] = kTaken;
  // The memory of a range let go, where there is one.
  if (!spares_.empty()) {
    ranges_[k] = std::move(spares_.back());
    spares_.pop_back();
  }
  lock_.Unlock();
  // The last range ends where the look ended: bytes appended since are
  // neither looked at nor read.
  const int64_t to = k + 1 < starts_.size() ? starts_[k + 1] : size_;
  ReadRange(files_, name_, starts_[k], to, encoder_, &ranges_[k]);
  lock_.Lock();
  states_[k] = kRead;
  lock_.WakeAll();
}

void ListenPlayStream::Work() {
  while (look_->LookAtNext()) {
  }
  lock_.Lock();
  lock_.WakeAll();  // the caller, where this was the last range looked at
  while (!stopping_) {
    const size_t end = std::min(states_.size(), released_ + window_);
    size_t k = released_;
    while (k < end && states_[k] != kWaiting) ++k;
    if (k < end) {
      Read(k);
      continue;
    }
    if (end == states_.size() && k == end) break;  // every range taken
    lock_.Wait();
  }
  lock_.Unlock();
}

bool ListenPlayStream::Ready(size_t last) {
  for (; matched_ <= last; ++matched_) {
    lock_.Lock();
    if (states_[matched_] == kWaiting) Read(matched_);
    while (states_[matched_] != kRead) lock_.Wait();
    lock_.Unlock();
    // Matched in the log's order, a listen's last line last: as one reader
    // of the whole log. The ranges given out hold no begin these lines name
    // (the look's reach kept them).
    MatchEarlierLines(ranges_, released_, matched_);
    const ListenLogRead& range = ranges_[matched_].read;
    read_.damaged += range.damaged;
    if (read_.status == StreamStatus::Ok) {
      read_.status = range.status;
      read_.error_code = range.error_code;
    }
    if (range.status == StreamStatus::OpenFailed || range.status == StreamStatus::AccessFailed) {
      failed_ = true;
    }
  }
  return !failed_;
}

bool ListenPlayStream::Next(HistoryPlay* next) {
  while (!failed_ && released_ < ranges_.size()) {
    if (!ready_ && !Ready(reach_[released_])) break;
    ready_ = true;
    const StoredPlays& plays = ranges_[released_].plays;
    if (place_ < plays.size()) {
      plays.Get(place_, &next->play);
      next->stamp = 0;
      next->seconds_to_next = -1;
      if (place_ + 1 < plays.size()) {
        next->seconds_to_next = plays.utc_time(place_ + 1) - next->play.utc_time;
      } else {
        // The next range that holds a play, read for it.
        for (size_t k = released_ + 1; k < ranges_.size(); ++k) {
          if (!Ready(k)) return false;
          if (!ranges_[k].plays.empty()) {
            next->seconds_to_next = ranges_[k].plays.utc_time(0) - next->play.utc_time;
            break;
          }
        }
      }
      ++place_;
      return true;
    }
    // Every play of the range given out: it is let go, and its memory kept
    // for a range still to be read.
    lock_.Lock();
    spares_.push_back(std::move(ranges_[released_]));
    ranges_[released_] = RangeRead();
    ++released_;
    lock_.WakeAll();
    lock_.Unlock();
    place_ = 0;
    ready_ = false;
  }
  return false;
}
