#include "export/stored_plays.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Large enough that blocks are few, small enough that the last one's unused
// end costs little.
constexpr size_t kBlockBytes = size_t{1} << 20;

// Whether `stored` is "artist - title", or the title alone where the artist
// is not known: as the recorder and the imports make it from ASCII texts.
bool IsJoined(std::string_view stored, std::string_view artist, std::string_view title) {
  if (artist.empty()) return stored == title;
  return stored.size() == artist.size() + 3 + title.size() &&
         stored.substr(0, artist.size()) == artist && stored.substr(artist.size(), 3) == " - " &&
         stored.substr(artist.size() + 3) == title;
}

}  // namespace

StoredPlays::StoredPlays(const StoredPlays& other) {
  Reserve(other.size());
  ListenPlay play;
  for (size_t i = 0; i < other.size(); ++i) {
    other.Get(i, &play);
    Add(play);
  }
}

StoredPlays& StoredPlays::operator=(const StoredPlays& other) {
  if (this != &other) *this = StoredPlays(other);
  return *this;
}

char* StoredPlays::Room(size_t bytes) {
  if (bytes > left_ || free_ == nullptr) {
    // The next block kept from before where it is large enough, else a new
    // one in its place.
    if (blocks_used_ == blocks_.size() || blocks_[blocks_used_].size < bytes) {
      const size_t size = std::max(bytes, kBlockBytes);
      // Not zeroed: every byte is written before it is read.
      blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(blocks_used_),
                     Block{std::unique_ptr<char[]>(new char[size]), size});
    }
    free_ = blocks_[blocks_used_].bytes.get();
    left_ = blocks_[blocks_used_].size;
    ++blocks_used_;
  }
  char* room = free_;
  free_ += bytes;
  left_ -= bytes;
  return room;
}

void StoredPlays::Reserve(size_t plays) {
  if (parts_.empty()) parts_.push_back({0, {}});
  std::vector<Entry>& entries = parts_.back().entries;
  entries.reserve(entries.size() + plays);
}

const StoredPlays::Entry& StoredPlays::At(size_t i) const {
  // Plays are mostly asked for in turn: the part of the last one first.
  if (last_part_ < parts_.size()) {
    const Part& last = parts_[last_part_];
    if (i >= last.first && i - last.first < last.entries.size())
      return last.entries[i - last.first];
  }
  // Else the last part that starts at or before `i`.
  auto part = std::upper_bound(parts_.begin(), parts_.end(), i,
                               [](size_t place, const Part& p) { return place < p.first; });
  --part;
  last_part_ = static_cast<size_t>(part - parts_.begin());
  return part->entries[i - part->first];
}

void StoredPlays::Add(const ListenPlay& play) {
  Play view;
  SeeListenPlay(play, &view);
  Add(view);
}

void StoredPlays::Add(const Play& play) {
  const bool joined = IsJoined(play.stored_title, play.artist, play.title);
  const std::string_view texts[kTexts] = {joined ? std::string_view() : play.stored_title,
                                          play.artist, play.title, play.album, play.player};
  size_t bytes = 0;
  for (std::string_view text : texts) bytes += text.size();
  Entry entry;
  entry.utc_time = play.utc_time;
  entry.local_time = play.local_time;
  entry.length_ms = play.length_ms;
  entry.played_ms = play.played_ms;
  entry.text_known = play.text_known;
  entry.stored_joined = joined;
  char* to = Room(bytes);
  entry.texts = to;
  for (int i = 0; i < kTexts; ++i) {
    entry.sizes[i] = static_cast<uint32_t>(texts[i].size());
    if (!texts[i].empty()) std::memcpy(to, texts[i].data(), texts[i].size());
    to += texts[i].size();
  }
  if (parts_.empty()) parts_.push_back({0, {}});
  parts_.back().entries.push_back(entry);
  ++size_;
}

void StoredPlays::Append(StoredPlays&& other) {
  // The entries point into the blocks, which move whole.
  for (Part& part : other.parts_) {
    if (part.entries.empty()) continue;
    if (!parts_.empty() && parts_.back().entries.empty()) parts_.pop_back();
    parts_.push_back({size_, std::move(part.entries)});
    size_ += parts_.back().entries.size();
  }
  // Blocks kept from before a Clear stay after those in use.
  blocks_.insert(
      blocks_.begin() + static_cast<ptrdiff_t>(blocks_used_),
      std::make_move_iterator(other.blocks_.begin()),
      std::make_move_iterator(other.blocks_.begin() + static_cast<ptrdiff_t>(other.blocks_used_)));
  blocks_used_ += other.blocks_used_;
  free_ = other.free_;
  left_ = other.left_;
  other = StoredPlays();
}

void StoredPlays::Clear() {
  parts_.resize(std::min<size_t>(parts_.size(), 1));
  if (!parts_.empty()) {
    parts_[0].first = 0;
    parts_[0].entries.clear();
  }
  size_ = 0;
  last_part_ = 0;
  blocks_used_ = 0;
  free_ = nullptr;
  left_ = 0;
}

void StoredPlays::Get(size_t i, ListenPlay* play) const {
  const Entry& entry = At(i);
  play->utc_time = entry.utc_time;
  play->local_time = entry.local_time;
  play->length_ms = entry.length_ms;
  play->played_ms = entry.played_ms;
  play->text_known = entry.text_known;
  std::string* const texts[kTexts] = {&play->stored_title, &play->artist, &play->title,
                                      &play->album, &play->player};
  const char* from = entry.texts;
  for (int t = 0; t < kTexts; ++t) {
    texts[t]->assign(from, entry.sizes[t]);
    from += entry.sizes[t];
  }
  if (entry.stored_joined) {
    play->stored_title.assign(play->artist);
    if (!play->artist.empty()) play->stored_title.append(" - ");
    play->stored_title.append(play->title);
  }
}
