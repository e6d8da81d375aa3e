#include "stats/theme_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

ThemeItem::ThemeItem(std::string_view title, PackedDateTime time, int32_t hits)
    : title_(new char[title.size()]),
      length_(static_cast<uint8_t>(title.size())),
      hits_(hits),
      time_(time) {
  std::memcpy(title_.get(), title.data(), title.size());
}

int Compare(const ThemeItem& a, const ThemeItem& b) {
  if (a.hits() != b.hits()) return a.hits() > b.hits() ? -1 : 1;
  if (a.time() != b.time()) return a.time() > b.time() ? -1 : 1;
  return 0;
}

ThemeTable::ThemeTable(size_t block_size) : block_size_(block_size < 1 ? 1 : block_size) {}

ThemeTable::~ThemeTable() {
  for (std::vector<ThemeItem*>& block : blocks_) {
    for (ThemeItem* item : block) delete item;
  }
}

void ThemeTable::AddTheme(const ShortText& title, PackedDateTime time) {
  if (title.empty()) return;
  if (ThemeItem* match = titles_.Find(title.view())) {
    match->CountPlay(time);
    return;
  }
  Insert(std::make_unique<ThemeItem>(title.view(), time));
}

int32_t ThemeTable::Search(const ThemeItem& key) const {
  int32_t low = 0;
  int32_t high = count_ - 1;
  while (low <= high) {
    int32_t probe = low + (high - low) / 2;
    if (Compare(*At(probe), key) < 0) {
      low = probe + 1;
    } else {
      high = probe - 1;
    }
  }
  return low;
}

bool ThemeTable::Insert(std::unique_ptr<ThemeItem> item) {
  if (count_ == capacity_) {
    if (capacity_ == kMaxCapacity) return false;
    capacity_ = std::min(capacity_ + kGrowth, kMaxCapacity);
  }
  int32_t position = Search(*item);
  if (blocks_.empty()) {
    blocks_.emplace_back();
    RebuildBlockIndex();
  }
  Place place =
      position == count_ ? Place{blocks_.size() - 1, blocks_.back().size()} : Locate(position);
  std::vector<ThemeItem*>& block = blocks_[place.block];
  titles_.Add(item.get());
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), item.release());
  ++count_;
  if (block.size() >= 2 * block_size_) {
    // Split the full block in two halves; the positions stay as they are.
    std::vector<ThemeItem*> upper(block.begin() + static_cast<std::ptrdiff_t>(block_size_),
                                  block.end());
    block.resize(block_size_);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(place.block) + 1,
                   std::move(upper));
    RebuildBlockIndex();
  } else {
    AddToBlockIndex(place.block, 1);
  }
  return true;
}

const ThemeItem* ThemeTable::At(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  Place place = Locate(index);
  return blocks_[place.block][place.offset];
}

ThemeTable::Place ThemeTable::Locate(int32_t index) const {
  // Descends the Fenwick sums to the block in which `index` lies.
  size_t block = 0;
  size_t step = 1;
  while (step * 2 <= blocks_.size()) step *= 2;
  int32_t rest = index;
  for (; step > 0; step /= 2) {
    if (block + step <= blocks_.size() && block_index_[block + step] <= rest) {
      block += step;
      rest -= block_index_[block];
    }
  }
  return Place{block, static_cast<size_t>(rest)};
}

void ThemeTable::RebuildBlockIndex() {
  block_index_.assign(blocks_.size() + 1, 0);
  for (size_t i = 1; i <= blocks_.size(); ++i) {
    block_index_[i] += static_cast<int32_t>(blocks_[i - 1].size());
    size_t parent = i + (i & (~i + 1));
    if (parent <= blocks_.size()) block_index_[parent] += block_index_[i];
  }
}

void ThemeTable::AddToBlockIndex(size_t block, int32_t delta) {
  for (size_t i = block + 1; i <= blocks_.size(); i += i & (~i + 1)) block_index_[i] += delta;
}

void ThemeTable::Fill(std::vector<ThemeItem*>&& items) {
  count_ = static_cast<int32_t>(items.size());
  // The capacity that inserting them one by one into a fresh table reaches.
  int32_t steps = (count_ + kGrowth - 1) / kGrowth;
  capacity_ = std::max(kInitialCapacity, std::min(steps * kGrowth, kMaxCapacity));
  for (size_t first = 0; first < items.size(); first += block_size_) {
    size_t last = std::min(items.size(), first + block_size_);
    blocks_.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(first),
                         items.begin() + static_cast<std::ptrdiff_t>(last));
  }
  RebuildBlockIndex();
}

void Resort(std::unique_ptr<ThemeTable>& table) {
  // Inserting the old positions one after another, each before every item
  // equal to it, gives a stable sort of the old order taken backwards.
  std::vector<ThemeItem*> items;
  items.reserve(static_cast<size_t>(table->count_));
  while (!table->blocks_.empty()) {
    std::vector<ThemeItem*>& block = table->blocks_.back();
    items.insert(items.end(), block.rbegin(), block.rend());
    table->blocks_.pop_back();
  }
  table->count_ = 0;
  std::stable_sort(items.begin(), items.end(),
                   [](const ThemeItem* a, const ThemeItem* b) { return Compare(*a, *b) < 0; });
  auto sorted = std::make_unique<ThemeTable>(table->block_size_);
  sorted->Fill(std::move(items));
  sorted->titles_ = std::move(table->titles_);
  table = std::move(sorted);
}
