// ListenEvent: one line of the listen log, the recorder's lossless record of
// what was played beside the play log (docs/listen-log.md gives the bytes).
//
// A listen is one real playing of a track on one player. Its Begin line holds
// everything known of it; later lines name it by its id and say how long it
// has been played so far, pauses excluded:
//
//   Begin   the listen starts (played_ms 0)
//   Pause   the player paused it
//   Resume  it plays on: after a pause, or in a recorder that started while
//           the listen was still playing (a hand-over, a restart)
//   End     it is over: another track, the same one from its beginning, the
//           player stopped or left, a pause of more than 30 minutes
//   Stop    the recorder stopped while the listen was open; a recorder that
//           starts within 30 minutes and finds the same track playing on the
//           same player resumes it
#ifndef PLOG_COMMON_LISTEN_EVENT_H_
#define PLOG_COMMON_LISTEN_EVENT_H_

#include <cstdint>
#include <string>

enum class ListenEventKind { Begin, Pause, Resume, End, Stop };

// A moment: UTC milliseconds since 1970 and the local offset from UTC at that
// moment, in minutes (east positive).
struct ListenTime {
  int64_t utc_ms = 0;
  int32_t offset_minutes = 0;
};

struct ListenEvent {
  ListenEventKind kind = ListenEventKind::Begin;
  // The listen's number: the UTC milliseconds of its beginning, raised where
  // needed to be above every id in the log before it. The same in all its lines.
  int64_t id = 0;
  ListenTime time;           // when this line's event happened
  int64_t played_ms = 0;     // played so far, pauses excluded
  int64_t position_ms = -1;  // where the player was in the track; -1 where not known

  // Begin only; empty (or -1, false) in the other kinds.
  std::string player_key;  // PlayerNow::key
  std::string player;      // PlayerNow::name
  std::string source;      // "mpris", "window" or "wine"
  std::string artist;
  std::string title;
  std::string album;
  bool split = false;  // artist and title split from the shown text, not given
  std::string track_id;
  int64_t length_ms = -1;
  std::string shown;  // the text as the player showed it
  // The title of the play-log record written for the same play, as its bytes
  // (the OEM code page); empty where the step wrote no record for it.
  std::string stored;
};

#endif  // PLOG_COMMON_LISTEN_EVENT_H_
