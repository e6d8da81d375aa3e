// The listens of a listen log as plays: each Begin is one, with what its
// later lines tell of it.
//
// A listen's time is its Begin's: the UTC second of its start, and its local
// time from the offset stored with it. Its stored title is the bytes of the
// play-log record written for it where there is one, else its "artist -
// title" (or its title alone) put into the code page of the run, each
// character the page lacks becoming '?'. Its album, length and player come
// from the Begin; its time played is the last one a later line of it gives.
#ifndef PLOG_EXPORT_LISTEN_PLAYS_H_
#define PLOG_EXPORT_LISTEN_PLAYS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/listen_log.h"
#include "export/play.h"

// A play that owns its texts.
struct ListenPlay {
  int64_t utc_time = 0;
  WallClockTime local_time = 0;
  std::string stored_title;
  bool text_known = false;  // as Play's
  std::string artist;
  std::string title;
  std::string album;
  int64_t length_ms = -1;
  int64_t played_ms = -1;
  std::string player;
};

// UTF-8 `text` in the single-byte `code_page` (kUtf8CodePage keeps it);
// false where the system knows no such page.
class CodePageEncoder {
 public:
  bool Load(int code_page);
  // At most `max_bytes` bytes, cut at a whole character.
  std::string Encode(std::string_view utf8, size_t max_bytes) const;

 private:
  bool utf8_ = false;
  std::vector<std::pair<uint32_t, char>> bytes_;  // by code point
};

// The stored title of a listen known by its UTF-8 `artist` (empty: unknown)
// and `title`: "artist - title", or the title alone, in the run's code page.
std::string StoredTitleOf(std::string_view artist, std::string_view title,
                          const CodePageEncoder& encoder);

// Reads every listen of `reader`, opened, in the log's order into `*plays`.
void ReadListenPlays(ListenLogReader& reader, const CodePageEncoder& encoder,
                     std::vector<ListenPlay>* plays);

#endif  // PLOG_EXPORT_LISTEN_PLAYS_H_
