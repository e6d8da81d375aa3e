// The plays of an input read whole (a listen log, a scrobbler log, a
// ListenBrainz export), kept compactly: each play's numbers in one entry, its
// texts one after another in large blocks, so that a million plays take a few
// hundred allocations rather than five million. A stored title that is its
// "artist - title" (or its title alone) is not kept twice.
#ifndef PLOG_EXPORT_STORED_PLAYS_H_
#define PLOG_EXPORT_STORED_PLAYS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "export/listen_plays.h"
#include "export/play.h"

class StoredPlays {
 public:
  StoredPlays() = default;
  // A copy holds copies of the texts: its entries point into its own blocks.
  StoredPlays(const StoredPlays& other);
  StoredPlays& operator=(const StoredPlays& other);
  StoredPlays(StoredPlays&&) = default;
  StoredPlays& operator=(StoredPlays&&) = default;

  // Room for `plays` entries more; the texts' blocks grow as they fill.
  void Reserve(size_t plays);

  // Adds a copy of `play` after the plays held.
  void Add(const ListenPlay& play);
  // The same of a play seen where its texts are (its stamp and the time to
  // the next play are not kept).
  void Add(const Play& play);
  // Moves the plays of `other` after the plays held, without a copy (they
  // stay a part of their own); `other` is left empty.
  void Append(StoredPlays&& other);
  // Holds no play, and keeps its room for the next ones: memory taken once
  // and filled again costs no new pages.
  void Clear();

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int64_t utc_time(size_t i) const { return At(i).utc_time; }
  void set_played_ms(size_t i, int64_t played_ms) { At(i).played_ms = played_ms; }

  // The play at `i` into `*play`, whose texts' storage is reused. Neither
  // this nor utc_time may be called from two threads at once.
  void Get(size_t i, ListenPlay* play) const;
  ListenPlay operator[](size_t i) const {
    ListenPlay play;
    Get(i, &play);
    return play;
  }

 private:
  enum Text { kStoredTitle, kArtist, kTitle, kAlbum, kPlayer, kTexts };
  struct Entry {
    int64_t utc_time;
    WallClockTime local_time;
    int64_t length_ms;
    int64_t played_ms;
    const char* texts;  // its texts, in the order of Text, in a block
    uint32_t sizes[kTexts];
    bool text_known;
    bool stored_joined;  // the stored title is the artist and title joined
  };
  // Plays in a row: those of one range of a listen log read beside others.
  struct Part {
    size_t first;  // the place of its first entry among all plays
    std::vector<Entry> entries;
  };

  const Entry& At(size_t i) const;
  Entry& At(size_t i) { return const_cast<Entry&>(static_cast<const StoredPlays*>(this)->At(i)); }
  // Room for `bytes` of text that stays where it is.
  char* Room(size_t bytes);

  std::vector<Part> parts_;  // by their first place; new plays join the last
  size_t size_ = 0;
  mutable size_t last_part_ = 0;  // of the play last asked for
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t size;
  };
  std::vector<Block> blocks_;
  size_t blocks_used_ = 0;  // the others are kept from before a Clear
  char* free_ = nullptr;    // the unused end of the last block used
  size_t left_ = 0;
};

#endif  // PLOG_EXPORT_STORED_PLAYS_H_
