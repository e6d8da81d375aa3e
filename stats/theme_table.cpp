#include "stats/theme_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The probe key of an item with more than one hit. It stands in for the item
// against a new title with one hit, which it belongs before, unless the new
// title's time is this same value, which an item with one hit can also have.
constexpr uint32_t kSeveralHits = 0xFFFFFFFF;

uint32_t ProbeKey(const ThemeItem& item) { return item.hits() == 1 ? item.time() : kSeveralHits; }

}  // namespace

ThemeTable::ThemeTable(size_t block_size, const TitleHashKey& key)
    : ThemeTable(block_size, TitleIndex(key)) {}

ThemeTable::ThemeTable(size_t block_size, TitleIndex&& titles)
    : block_size_(std::clamp<size_t>(block_size, 1, kMaxBlockSize)),
      block_capacity_(2 * block_size_),
      titles_(std::move(titles)) {}

void ThemeTable::AddTheme(const ShortText& title, PackedDateTime time) {
  if (title.empty()) return;
  TitleIndex::Place place;
  Ref ref = titles_.Find(title.view(), &place);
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
  Insert(titles_.Add(title.view(), time, place), position);
}

int32_t ThemeTable::Search(const ThemeItem& key) const {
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
  while (low <= high) {
    int32_t probe = low + (high - low) / 2;
    size_t in_order = BlockAt(probe, first, last);
    const Block& block = blocks_[order_[in_order]];
    if (before(block, static_cast<uint32_t>(probe - starts_[in_order]))) {
      low = probe + 1;
      first = in_order;
    } else {
      high = probe - 1;
      last = in_order;
    }
  }
  return low;
}

size_t ThemeTable::BlockAt(int32_t index, size_t first, size_t last) const {
  while (first < last) {
    size_t middle = first + (last - first + 1) / 2;
    if (starts_[middle] <= index) {
      first = middle;
    } else {
      last = middle - 1;
    }
  }
  return first;
}

const ThemeItem* ThemeTable::At(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  size_t in_order = BlockAt(index, 0, order_.size() - 1);
  const Block& block = blocks_[order_[in_order]];
  return &titles_[Refs(block)[index - starts_[in_order]]];
}

uint32_t ThemeTable::NewBlock() {
  blocks_.emplace_back();
  blocks_.back().entries = std::make_unique_for_overwrite<uint32_t[]>(2 * block_capacity_);
  return static_cast<uint32_t>(blocks_.size() - 1);
}

void ThemeTable::Insert(Ref ref, int32_t position) {
  if (order_.empty()) {
    order_.push_back(NewBlock());
    starts_.push_back(0);
  }
  // At the end the last block takes it; elsewhere the block it lies in.
  size_t in_order =
      position == count_ ? order_.size() - 1 : BlockAt(position, 0, order_.size() - 1);
  uint32_t number = order_[in_order];
  Block& block = blocks_[number];
  uint32_t offset = static_cast<uint32_t>(position - starts_[in_order]);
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
  for (size_t later = in_order + 1; later < starts_.size(); ++later) ++starts_[later];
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
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(in_order) + 1,
                 starts_[in_order] + lower.size);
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
    starts_.push_back(static_cast<int32_t>(first));
  }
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
  table = std::move(sorted);
}
