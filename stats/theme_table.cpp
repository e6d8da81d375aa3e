#include "stats/theme_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The probe key of an item with more than one hit. It stands in for the item
// against a new title with one hit, which it belongs before, unless the new
// title's time is this same value, which an item with one hit can also have.
constexpr uint32_t kSeveralHits = 0xFFFFFFFF;

// How many keys a search asks for at once (16 lines of memory).
constexpr int32_t kFetchedKeys = 256;

uint32_t ProbeKey(const ThemeItem& item) { return item.hits() == 1 ? item.time() : kSeveralHits; }

}  // namespace

ThemeTable::ThemeTable(size_t block_size, const TitleHashKey& key)
    : ThemeTable(block_size, TitleIndex(key)) {}

ThemeTable::ThemeTable(size_t block_size, TitleIndex&& titles)
    : block_size_(std::clamp<size_t>(block_size, 1, kMaxBlockSize)),
      block_capacity_(2 * block_size_),
      titles_(std::move(titles)) {}

void ThemeTable::AddPlay(std::string_view title, PackedDateTime time) {
  if (title.empty() || read_only_) return;
  title = title.substr(0, ShortText::kMaxLength);
  Play& play = held_.Take([this](const Play& oldest) { Count(oldest); });
  play.time = time;
  play.title.Set(title, titles_.HashOf(title));
  titles_.FetchSlot(play.title.hash);
  if (Play* back = held_.HalfWay()) titles_.FetchItem(back->title.hash);
}

void ThemeTable::CountHeld() {
  held_.CountAll([this](const Play& oldest) { Count(oldest); });
}

void ThemeTable::Count(const Play& play) {
  std::string_view title = play.title.view();
  PackedDateTime time = play.time;
  TitleIndex::Place place;
  Ref ref = titles_.Find(title, play.title.hash, &place);
  if (ref != TitleIndex::kNoItem) {
    ThemeItem& item = titles_[ref];
    item.CountPlay(time);
    if (item.hits() == 2) MarkSeveralHits(ref);
    return;
  }
  if (count_ == capacity_) {
    if (capacity_ == kMaxCapacity) return;
    capacity_ = std::min(capacity_ + kGrowth, kMaxCapacity);
  }
  int32_t position = SearchWith([this, time](const Block& block, uint32_t offset) {
    uint32_t key = Keys(block)[offset];
    if (key == kSeveralHits && time == kSeveralHits) {
      return titles_[Refs(block)[offset]].hits() > 1;
    }
    return key > time;
  });
  Insert(titles_.Add(title, time, place), position);
}

int32_t ThemeTable::Search(const ThemeItem& key) const {
  CountHeldPlays();
  return SearchWith([this, &key](const Block& block, uint32_t offset) {
    return Compare(titles_[Refs(block)[offset]], key) < 0;
  });
}

template <typename Before>
int32_t ThemeTable::SearchWith(Before before) const {
  int32_t low = 0;
  int32_t high = count_ - 1;
  // The blocks that can hold positions low to high narrow with them.
  size_t first = 0;
  size_t last = order_.empty() ? 0 : order_.size() - 1;
  while (low <= high && first < last) {
    int32_t probe = low + (high - low) / 2;
    size_t in_order = BlockAt(probe, first, last);
    if (before(blocks_[order_[in_order]], static_cast<uint32_t>(probe - Start(in_order)))) {
      low = probe + 1;
      first = in_order;
    } else {
      high = probe - 1;
      last = in_order;
    }
  }
  if (low > high) return low;
  // The rest of the probes lie in one block: ask the memory for their keys
  // at once rather than one probe after another, where they are few.
  const Block& block = blocks_[order_[first]];
  int32_t start = Start(first);
  if (high - low < kFetchedKeys) {
    const char* keys = reinterpret_cast<const char*>(Keys(block) + (low - start));
    const char* end = reinterpret_cast<const char*>(Keys(block) + (high - start) + 1);
    for (; keys < end; keys += 64) __builtin_prefetch(keys);
    __builtin_prefetch(end - 1);
  }
  while (low <= high) {
    int32_t probe = low + (high - low) / 2;
    if (before(block, static_cast<uint32_t>(probe - start))) {
      low = probe + 1;
    } else {
      high = probe - 1;
    }
  }
  return low;
}

size_t ThemeTable::BlockAt(int32_t index, size_t first, size_t last) const {
  while (first < last) {
    size_t middle = first + (last - first + 1) / 2;
    if (Start(middle) <= index) {
      first = middle;
    } else {
      last = middle - 1;
    }
  }
  return first;
}

const ThemeItem* ThemeTable::At(int32_t index) const {
  CountHeldPlays();
  if (index < 0 || index >= count_) return nullptr;
  size_t in_order = BlockAt(index, 0, order_.size() - 1);
  const Block& block = blocks_[order_[in_order]];
  return &titles_[Refs(block)[index - Start(in_order)]];
}

uint32_t ThemeTable::NewBlock() {
  blocks_.emplace_back();
  blocks_.back().entries = std::make_unique_for_overwrite<uint32_t[]>(2 * block_capacity_);
  return static_cast<uint32_t>(blocks_.size() - 1);
}

void ThemeTable::Insert(Ref ref, int32_t position) {
  if (order_.empty()) {
    order_.push_back(NewBlock());
    RebuildStarts();
  }
  // At the end the last block takes it; elsewhere the block it lies in.
  size_t in_order =
      position == count_ ? order_.size() - 1 : BlockAt(position, 0, order_.size() - 1);
  uint32_t number = order_[in_order];
  Block& block = blocks_[number];
  uint32_t offset = static_cast<uint32_t>(position - Start(in_order));
  uint32_t* refs = Refs(block);
  uint32_t* keys = Keys(block);
  std::memmove(refs + offset + 1, refs + offset, (block.size - offset) * sizeof *refs);
  std::memmove(keys + offset + 1, keys + offset, (block.size - offset) * sizeof *keys);
  ThemeItem& item = titles_[ref];
  refs[offset] = ref;
  keys[offset] = ProbeKey(item);
  item.block_ = number;
  item.at_least_ = static_cast<uint16_t>(offset);
  ++block.size;
  ++count_;
  size_t group = in_order / kGroup;
  size_t group_end = std::min(order_.size(), (group + 1) * kGroup);
  for (size_t later = in_order + 1; later < group_end; ++later) ++starts_[later];
  for (size_t later = group + 1; later < group_starts_.size(); ++later) ++group_starts_[later];
  if (block.size == block_capacity_) SplitBlock(in_order);
}

void ThemeTable::SplitBlock(size_t in_order) {
  // The upper half moves to a new block; the positions stay as they are.
  uint32_t number = NewBlock();
  Block& lower = blocks_[order_[in_order]];
  Block& upper = blocks_[number];
  upper.size = lower.size - static_cast<uint32_t>(block_size_);
  lower.size = static_cast<uint32_t>(block_size_);
  std::memcpy(Refs(upper), Refs(lower) + lower.size, upper.size * sizeof(uint32_t));
  std::memcpy(Keys(upper), Keys(lower) + lower.size, upper.size * sizeof(uint32_t));
  for (uint32_t i = 0; i < upper.size; ++i) {
    ThemeItem& item = titles_[Refs(upper)[i]];
    item.block_ = number;
    item.at_least_ = static_cast<uint16_t>(i);
  }
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(in_order) + 1, number);
  // Every later block moves on by one in the order: about one in
  // block_size_ insertions makes the starts anew.
  RebuildStarts();
}

void ThemeTable::RebuildStarts() {
  group_starts_.assign((order_.size() + kGroup - 1) / kGroup, 0);
  starts_.resize(order_.size());
  int32_t start = 0;
  for (size_t in_order = 0; in_order < order_.size(); ++in_order) {
    if (in_order % kGroup == 0) group_starts_[in_order / kGroup] = start;
    starts_[in_order] = start - group_starts_[in_order / kGroup];
    start += static_cast<int32_t>(blocks_[order_[in_order]].size);
  }
}

void ThemeTable::MarkSeveralHits(Ref ref) {
  const Block& block = blocks_[titles_[ref].block_];
  const uint32_t* refs = Refs(block);
  // Insertions in the block only move an item up, and a split moves it to a
  // block of its own with a new offset.
  uint32_t offset = titles_[ref].at_least_;
  while (refs[offset] != ref) ++offset;
  Keys(block)[offset] = kSeveralHits;
}

void ThemeTable::Fill(const std::vector<Ref>& refs) {
  count_ = static_cast<int32_t>(refs.size());
  // The capacity that inserting them one by one into a fresh table reaches.
  int32_t steps = (count_ + kGrowth - 1) / kGrowth;
  capacity_ = std::max(kInitialCapacity, std::min(steps * kGrowth, kMaxCapacity));
  for (size_t first = 0; first < refs.size(); first += block_size_) {
    uint32_t number = NewBlock();
    Block& block = blocks_[number];
    block.size = static_cast<uint32_t>(std::min(refs.size() - first, block_size_));
    for (uint32_t i = 0; i < block.size; ++i) {
      ThemeItem& item = titles_[refs[first + i]];
      Refs(block)[i] = refs[first + i];
      Keys(block)[i] = ProbeKey(item);
      item.block_ = number;
      item.at_least_ = static_cast<uint16_t>(i);
    }
    order_.push_back(number);
  }
  RebuildStarts();
}

void Resort(std::unique_ptr<ThemeTable>& table, int32_t rows) {
  // Placing the old positions one after another, each before every item equal
  // to it, orders them by hits, then time, then old position, each
  // descending. Only the first `rows` of that order are kept, chosen through
  // a heap whose top is the worst row kept so far.
  struct Row {
    uint64_t order;  // hits, then time
    int32_t position;
    ThemeTable::Ref ref;
  };
  auto better = [](const Row& a, const Row& b) {
    return a.order != b.order ? a.order > b.order : a.position > b.position;
  };
  ThemeTable& old = *table;
  old.CountHeld();
  size_t wanted = static_cast<size_t>(std::clamp(rows, 0, old.count_));
  std::vector<Row> kept;
  kept.reserve(wanted);
  int32_t position = 0;
  for (uint32_t number : old.order_) {
    const ThemeTable::Block& block = old.blocks_[number];
    const uint32_t* refs = old.Refs(block);
    const uint32_t* keys = old.Keys(block);
    for (uint32_t i = 0; i < block.size; ++i, ++position) {
      uint64_t order = (uint64_t{1} << 32) | keys[i];
      if (keys[i] == kSeveralHits) {
        const ThemeItem& item = old.titles_[refs[i]];
        order = (uint64_t{static_cast<uint32_t>(item.hits())} << 32) | item.time();
      }
      Row row{order, position, refs[i]};
      if (kept.size() < wanted) {
        kept.push_back(row);
        std::push_heap(kept.begin(), kept.end(), better);
      } else if (wanted > 0 && better(row, kept.front())) {
        std::pop_heap(kept.begin(), kept.end(), better);
        kept.back() = row;
        std::push_heap(kept.begin(), kept.end(), better);
      }
    }
  }
  std::sort_heap(kept.begin(), kept.end(), better);
  std::vector<ThemeTable::Ref> refs;
  refs.reserve(kept.size());
  for (const Row& row : kept) refs.push_back(row.ref);
  std::vector<Row>().swap(kept);
  std::unique_ptr<ThemeTable> sorted(new ThemeTable(old.block_size_, std::move(old.titles_)));
  sorted->Fill(refs);
  sorted->read_only_ = refs.size() < static_cast<size_t>(old.count_);
  table = std::move(sorted);
}
