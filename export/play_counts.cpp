/*
 * Counts plays on the index items themselves: at_least_ holds the year a key is being counted in
 * and block_ its hits before that year began. When a key turns up in another year, the year just
 * left becomes a row offered to that year's top lists. End closes the year still open on each item
 * and must run before years_ is read. Top and TopOf rank through the same Offer without touching
 * the year rows.
 */
#include "export/play_counts.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

PlayCounts::Ref PlayCounts::Count(std::string_view key, uint32_t hash, PackedDateTime stamp,
                                  int year) {
  TitleIndex::Place place;
  Ref ref = index_.Find(key, hash, &place);
  if (ref == TitleIndex::kNoItem) {
    // A tagged item carries two 32-bit words: the user's tag first, then the key's number, hence
    // the offset in the copy below.
    ref = index_.Add(key, stamp, place, tagged_ ? 2 * sizeof(uint32_t) : 0);
    if (tagged_) {
      uint32_t number = static_cast<uint32_t>(refs_.size());
      std::memcpy(index_.Tag(ref) + sizeof number, &number, sizeof number);
    }
    refs_.push_back(ref);
    ThemeItem& item = index_[ref];
    item.at_least_ = static_cast<uint16_t>(year);
    item.block_ = 0;
    return ref;
  }
  CountAgain(ref, stamp, year);
  return ref;
}

void PlayCounts::CountAgain(Ref ref, PackedDateTime stamp, int year) {
  ThemeItem& item = index_[ref];
  if (item.at_least_ != static_cast<uint16_t>(year)) {
    if (item.at_least_ > year) years_met_again_ = true;
    // The old year must be closed before its two fields are overwritten. A key with 5 hits by the
    // end of 2019 enters 2020 with block_ 5; at 8 hits, 2020 has 3 plays.
    EndYear(ref);
    item.at_least_ = static_cast<uint16_t>(year);
    item.block_ = static_cast<uint32_t>(item.hits());
  }
  item.CountPlay(stamp);
}

void PlayCounts::EndYear(Ref ref) {
  const ThemeItem& item = index_[ref];
  int year = item.at_least_;
  Candidate counted{ref, item.hits() - static_cast<int32_t>(item.block_), item.time()};
  // Later years start from at least one hit, so a zero here marks the first year the key was
  // counted in.
  bool is_new = item.block_ == 0;
  size_t at = static_cast<size_t>(year - 1980);
  if (at >= year_rows_.size()) year_rows_.resize(at + 1);
  YearRows& rows = year_rows_[at];
  ++rows.figures.keys;
  Offer(rows.top, counted, kTopRows, years_met_again_);
  if (is_new) {
    ++rows.figures.new_keys;
    Offer(rows.new_top, counted, kTopRows, years_met_again_);
  }
}

void PlayCounts::End() {
  for (Ref ref : refs_) EndYear(ref);
  for (size_t at = 0; at < year_rows_.size(); ++at) {
    YearRows& rows = year_rows_[at];
    // Growing the table to reach a later year leaves empty rows between, which get no entry in
    // years_.
    if (rows.figures.keys == 0) continue;
    Year& year = years_[static_cast<int>(1980 + at)];
    year = rows.figures;
    year.top = Shown(rows.top);
    year.new_top = Shown(rows.new_top);
  }
  year_rows_.clear();
}

void PlayCounts::Offer(std::vector<Candidate>& rows, const Candidate& key, size_t limit,
                       bool may_hold) const {
  auto before = [this](const Candidate& a, const Candidate& b) {
    if (a.plays != b.plays) return a.plays > b.plays;
    if (a.last != b.last) return a.last > b.last;
    return index_[a.ref].title() < index_[b.ref].title();
  };
  Candidate offered = key;
  // The held row is taken out and the sum placed afresh, since more plays may move it up: 4 held
  // and 3 offered give one row of 7.
  if (may_hold) {
    auto held = std::find_if(rows.begin(), rows.end(),
                             [&key](const Candidate& row) { return row.ref == key.ref; });
    if (held != rows.end()) {
      offered.plays += held->plays;
      rows.erase(held);
    }
  }
  // A full list is read at its back, so the limit must be at least 1; Top and TopOf return early
  // for 0.
  if (rows.size() == limit && !before(offered, rows.back())) return;
  rows.insert(std::upper_bound(rows.begin(), rows.end(), offered, before), offered);
  if (rows.size() > limit) rows.pop_back();
}

std::vector<CountedKey> PlayCounts::Shown(const std::vector<Candidate>& rows) const {
  std::vector<CountedKey> shown;
  shown.reserve(rows.size());
  for (const Candidate& row : rows) shown.push_back({index_[row.ref].title(), row.plays, row.last});
  return shown;
}

std::vector<CountedKey> PlayCounts::Top(size_t rows) const {
  std::vector<Candidate> top;
  if (rows == 0) return {};
  for (Ref ref : refs_) {
    const ThemeItem& item = index_[ref];
    Offer(top, Candidate{ref, item.hits(), item.time()}, rows, false);
  }
  return Shown(top);
}

std::vector<CountedKey> PlayCounts::TopOf(const std::vector<Counted>& plays, size_t rows,
                                          size_t* keys) const {
  std::unordered_map<Ref, Candidate> counts;
  std::vector<Ref> order;
  for (const Counted& play : plays) {
    auto [at, added] = counts.try_emplace(play.ref, Candidate{play.ref, 0, 0});
    if (added) order.push_back(play.ref);
    ++at->second.plays;
    at->second.last = play.stamp;
  }
  *keys = order.size();
  std::vector<Candidate> top;
  if (rows == 0) return {};
  for (Ref ref : order) Offer(top, counts[ref], rows, false);
  return Shown(top);
}
