// PlayCounts: the plays of each distinct key (a stored title, an artist's
// bytes, an album) for the page, in all and in each year, with the stamp of
// the last one in log order. One counter per key, in the tally's title index
// (tally/title_index.h), whose hash is keyed at random per run, so no crafted
// log makes it slow.
//
// A key's year is counted on its item: a play of another year ends the count
// of the year before, which then offers the key to that year's top rows. So
// each year keeps only its top rows and two figures, whatever the log's size.
// A log in time order meets each key's years one after the other; in one that
// is not (a clock set back across a new year) a key's plays of a year met
// again are added to what that year's rows still hold of it, and the key
// counts once more among that year's keys.
//
// The page holds its plays back before counting them (tally/hold_back.h), so
// HashOf, FetchSlot, FetchItem and FetchKey let it ask the memory ahead. A
// count made tagged keeps beside each key's counter its number (its place in
// order of first play) and 32 bits for its user: the page keeps each title's
// artist there, so that a title met again counts its artist without looking
// the artist up, and gives each play as its title's number with no search.
#ifndef PLOG_EXPORT_PLAY_COUNTS_H_
#define PLOG_EXPORT_PLAY_COUNTS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "common/packed_date_time.h"
#include "tally/theme_item.h"
#include "tally/title_index.h"

// A key as a top list shows it.
struct CountedKey {
  std::string_view key;
  int32_t plays;
  PackedDateTime last;  // the stamp of its last play counted, in log order
};

class PlayCounts {
 public:
  using Ref = TitleIndex::Ref;
  static constexpr size_t kTopRows = 25;

  explicit PlayCounts(bool tagged = false) : tagged_(tagged) {}

  // What one year holds once End has run.
  struct Year {
    int64_t keys = 0;                 // distinct keys played in it
    int64_t new_keys = 0;             // of them, first played in it
    std::vector<CountedKey> top;      // up to kTopRows, most played first
    std::vector<CountedKey> new_top;  // the same among the new keys
  };

  uint32_t HashOf(std::string_view key) const { return index_.HashOf(key); }
  void FetchSlot(uint32_t hash) const { index_.FetchSlot(hash); }
  // The key it asked for, kNoItem if none (TitleIndex::FetchItem).
  Ref FetchItem(uint32_t hash) const { return index_.FetchItem(hash); }

  // One more play of `key` (1 to 255 bytes, hash `hash`) at `stamp`, in the
  // local year `year`; its key's reference.
  Ref Count(std::string_view key, uint32_t hash, PackedDateTime stamp, int year);
  Ref Count(std::string_view key, PackedDateTime stamp, int year) {
    return Count(key, HashOf(key), stamp, year);
  }
  // One more play of the key of reference `ref`, counted before.
  void CountAgain(Ref ref, PackedDateTime stamp, int year);
  // Ends the count of every key's last year. Count no more after it.
  void End();

  size_t size() const { return refs_.size(); }
  // The `rows` keys with most plays, most first; among equals the one played
  // last, then by bytes, so that the order never depends on the index.
  std::vector<CountedKey> Top(size_t rows) const;
  // A play as Count took it.
  struct Counted {
    Ref ref;
    PackedDateTime stamp;
  };
  // The same over `plays`, in log order; `keys` is set to how many distinct
  // keys they name.
  std::vector<CountedKey> TopOf(const std::vector<Counted>& plays, size_t rows, size_t* keys) const;
  // Each year with a play, after End.
  const std::map<int, Year>& years() const { return years_; }

  // Every key in order of first play, which is the order of their references
  // (rising), and a key's bytes.
  const std::vector<Ref>& keys() const { return refs_; }
  std::string_view KeyOf(Ref ref) const { return index_[ref].title(); }
  // Asks the memory ahead for the length of KeyOf(ref), its counter and tag.
  void FetchKey(Ref ref) const { __builtin_prefetch(&index_[ref]); }
  // A tagged count's tag of a key, 0 until set, and its number.
  uint32_t Tag(Ref ref) const { return TagWord(ref, 0); }
  void SetTag(Ref ref, uint32_t tag) { std::memcpy(index_.Tag(ref), &tag, sizeof tag); }
  uint32_t NumberOf(Ref ref) const { return TagWord(ref, 1); }

 private:
  uint32_t TagWord(Ref ref, int word) const {
    uint32_t value;
    std::memcpy(&value, index_.Tag(ref) + word * sizeof value, sizeof value);
    return value;
  }
  struct Candidate {
    Ref ref;
    int32_t plays;
    PackedDateTime last;
  };
  // Offers a key to `rows`, kept best first and at most `limit` long; where
  // `may_hold`, rows may hold the key already, and then it gains the plays.
  void Offer(std::vector<Candidate>& rows, const Candidate& key, size_t limit, bool may_hold) const;
  struct YearRows {
    Year figures;
    std::vector<Candidate> top, new_top;
  };
  // Ends the count of the item's year.
  void EndYear(Ref ref);
  std::vector<CountedKey> Shown(const std::vector<Candidate>& rows) const;

  bool tagged_;
  TitleIndex index_;
  std::vector<Ref> refs_;  // every key's item, in order of first play
  // By the year's distance from 1980, where stamps begin.
  std::vector<YearRows> year_rows_;
  // Set once a key's play comes in a year before one it was played in.
  bool years_met_again_ = false;
  std::map<int, Year> years_;
};

#endif  // PLOG_EXPORT_PLAY_COUNTS_H_
