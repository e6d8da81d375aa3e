// RangePlays: every play of the page, in order, as the numbers of its title
// and album, for the page's script to count the top lists of any range of
// days chosen on the page as the page counts a year's.
//
// The script takes the plays a day from the page's plays per day, so the
// plays go out grouped by day, in the order they were counted within a day.
// A top list ranks keys of equal plays by their last play's stamp, then by
// their bytes; the plays of one stamp are the only ones whose order the
// script cannot tell, so for each run of plays of one stamp the page gives
// the order of their keys' bytes.
//
// The JSON object it writes (numbers are places in order of first play, as
// PlayCounts::keys gives them; a string of numbers gives each in digits of
// base 64, 0-9 A-Z a-z - _, all of one width, the string's length over the
// count of numbers):
//   "titles": the text of each title after its artist (the whole where none),
//   "by": a string of each title's artist's number + 1, 0 where none,
//   "artists": each artist's text,
//   "albums": each album as [its name, its artist's text or ""],
//   "seq": a string of each play's title number,
//   "album": a string of each play's album number + 1, 0 where none (only
//            where a play has an album),
//   "ties": for each run of plays of one stamp its first play, its length,
//           then for each of its plays the rank of its title's, artist's and
//           album's bytes among the run's.
//
// Memory: three bytes a play (and three a play more once one has an album),
// a few bytes a day.
#ifndef PLOG_EXPORT_RANGE_PLAYS_H_
#define PLOG_EXPORT_RANGE_PLAYS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "common/packed_date_time.h"
#include "export/key_numbers.h"
#include "export/output_buffer.h"
#include "export/packed_refs.h"
#include "export/play_counts.h"
#include "export/shown_names.h"

class RangePlays {
 public:
  using Ref = PlayCounts::Ref;

  // One more play as the page counted it: its title's number (its place in
  // PlayCounts::keys), its album's key (TitleIndex::kNoItem: none), its local
  // day and its stamp.
  void Add(uint32_t title, Ref album, int32_t day, PackedDateTime stamp) {
    if (stamp == last_stamp_ && titles_.size() > 0) Tie();
    last_stamp_ = stamp;
    if (days_.empty() || day != days_.back().day) NewDay(day);
    titles_.push_back(title);
    if (album != TitleIndex::kNoItem || albums_known_) AddAlbum(album);
  }

  // Writes the object, once the counts have ended, with the keys' texts from
  // `names`, which reads stored bytes in `text`. `titles` is a tagged count
  // whose tag of each title is its artist's key + 1 (0: none).
  void Write(const PlayCounts& titles, const PlayCounts& artists, const PlayCounts& albums,
             const ShownNames& names, const TitleText& text, OutputBuffer& out) const;

 private:
  struct DayRun {
    uint32_t start;  // its first play
    int32_t day;
  };
  struct StampRun {
    uint32_t start, length;
  };
  // The play just added has the stamp of the one before.
  void Tie();
  void NewDay(int32_t day);
  // The play just added has `album`, or an album came before.
  void AddAlbum(Ref album);
  // Each play's place in the order the page gives, from its place as added.
  std::vector<uint32_t> Order() const;
  void WriteTies(const PlayCounts& titles, const PlayCounts& artists, const PlayCounts& albums,
                 const std::vector<uint32_t>& order, std::string* out) const;

  PackedRefs titles_;  // each play's title number
  // Keys + 1, 0 for none: each play's album from the first with one on.
  PackedRefs albums_;
  bool albums_known_ = false;
  std::vector<DayRun> days_;    // a run of plays of one day, as added
  bool days_back_ = false;      // a day came after a later one
  std::vector<StampRun> ties_;  // runs of two plays or more of one stamp
  PackedDateTime last_stamp_ = 0;
};

#endif  // PLOG_EXPORT_RANGE_PLAYS_H_
