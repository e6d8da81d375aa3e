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

#include "common/file_system.h"
#include "common/short_text.h"
#include "common/stream_status.h"
#include "common/wall_clock_time.h"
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

// `listen`'s numbers and texts into `*play`, seen where `listen` holds them;
// its stamp and the time to the next play stay as they are.
void SeeListenPlay(const ListenPlay& listen, Play* play);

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

class StoredPlays;

// What a reading of a listen log found, as ListenLogReader gives it.
struct ListenLogRead {
  StreamStatus status = StreamStatus::Ok;
  uint32_t error_code = 0;
  int64_t damaged = 0;  // lines skipped
};

// The threads that read a listen log on a machine of `processors`: as many,
// at most 16.
int ListenLogThreads(int processors);

// The starts of the ranges of bytes that a listen log of `size` bytes is read
// in, side by side: 0, then one about every 4 MiB; one for a log under 8 MiB.
std::vector<int64_t> ListenLogRanges(int64_t size);

// Reads every listen of the listen log `name` in the log's order into
// `*plays`, its ranges starting at `starts` (0 first, rising) each read by a
// reader of its own, up to `threads` at the same time. The plays, the damaged lines and the
// outcome are those of one reader of the whole log: a later line of a listen
// sets the time played of the latest begin with its id before it, in
// whatever range that begin lies, and the outcome is the first range's that
// is not Ok.
ListenLogRead ReadListenPlays(FileSystem& files, const ShortText& name,
                              const CodePageEncoder& encoder, const std::vector<int64_t>& starts,
                              int threads, StoredPlays* plays);

#endif  // PLOG_EXPORT_LISTEN_PLAYS_H_
