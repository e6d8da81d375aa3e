// ListenTracker: the listen rules. Once a step it is told the time and what
// each player is doing, and it writes the lines of the listen log to a sink.
// What makes a listen:
//
// - Each player (PlayerNow::key) has its own listens; what one player does
//   never touches another's.
// - A player playing a track with no open listen begins one. Its id is the
//   time's UTC milliseconds, raised above every id given so far or found in
//   the log at the start, so that ids strictly increase.
// - Played time is the time between steps while the listen plays: a step's
//   share is the time since the step before when the player was playing at
//   that step, at most kLongestShareMs, so that a clock set forward or a
//   suspended machine adds a few seconds at most and a clock set back none.
// - The same track is the same artist, title, album and track id (empty where
//   the player gives none). Another track ends the listen and begins the next.
// - The same track from its beginning again is a new listen: a new track id,
//   or the position back below kStartMs after the listen was well into the
//   track (the position of the step before, plus its share, at least
//   kRewindMs further on). A loop of a file is a listen each time round.
// - A pause writes Pause and keeps the listen open; the same track playing
//   again within kPauseMs of the pause writes Resume. A longer pause ends the
//   listen, its played time as at the pause. The player stopped, playing no
//   track or gone from the players ends it.
// - A momentary title is no listen: a track with no artist and no length
//   (the file's name that a player shows after a skip, before its tags)
//   begins a listen only once it has been shown for kMomentMs, or once the
//   player pauses it. A tagged track that follows it begins the listen with
//   the tagged facts, its time and played time counted from when the title
//   first showed. A title that the player stops or leaves sooner, or that
//   another title with no tags follows, is no listen.
// - A Begin carries the stored title of the play-log record written for that
//   player in the step that showed the listen's title (for a momentary title
//   that got its tags, in the step of the tags).
// - Stop (the recorder stops) writes Stop with the played time so far for
//   every open listen.
// - At the start the log's last lines are read back: for each player, its
//   last listen that was not ended and whose last line is no older than
//   kPauseMs (for a listen paused before the stop, counted from the pause).
//   If at the first step that player plays the same track, and not from its
//   beginning again, the tracker writes Resume for it and it goes on with the
//   played time last written; if it holds the same track paused, the listen
//   stays open, paused, and its resume writes Resume; otherwise, and after the first step, the log
//   is forgotten.
//
// The tracker owns the state of each player it has seen and reuses it: a step
// in which nothing changes allocates nothing.
#ifndef PLOG_RECORDER_LISTEN_TRACKER_H_
#define PLOG_RECORDER_LISTEN_TRACKER_H_

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/listen_event.h"
#include "recorder/listen_sink.h"
#include "recorder/player_now.h"

// The play-log record that a step wrote, for the Begin of the same play.
struct RecordWritten {
  std::string_view player_key;  // whose title it was
  std::string_view stored;      // the record's title, as its bytes
};

class ListenTracker {
 public:
  static constexpr int64_t kLongestShareMs = 5000;
  static constexpr int64_t kStartMs = 3000;
  static constexpr int64_t kRewindMs = 10000;
  static constexpr int64_t kPauseMs = 30 * 60 * 1000;
  static constexpr int64_t kMomentMs = 3000;

  // `sink` must outlive the tracker.
  explicit ListenTracker(ListenSink& sink) : sink_(sink) {}

  // Once, before the first step: the log's last lines, oldest first, and the
  // time of the start.
  void Resume(const std::vector<ListenEvent>& log_tail, ListenTime now);
  // One step: every player the sources see now, each key once. `record` is
  // null where the step wrote no play-log record.
  void Step(ListenTime now, const PlayersNow& players, const RecordWritten* record = nullptr);
  // The recorder stops: Stop for every open listen. A step after it starts
  // afresh.
  void Stop(ListenTime now);

 private:
  enum class Phase {
    Idle,       // no listen
    Momentary,  // a title with no tags, not yet a listen; always playing
    Playing,
    Paused,
  };
  struct Player {
    std::string key;
    Phase phase = Phase::Idle;
    // The listen's Begin line: its id, time and facts. A momentary title's
    // facts wait here, with no id yet.
    ListenEvent begin;
    int64_t played_ms = 0;
    int64_t position_ms = -1;  // in the listen's track, at the last step
    int64_t paused_at_ms = 0;
    bool seen = false;  // in this step
  };
  // A listen still open at the end of the log read back.
  struct Open {
    ListenEvent begin;
    int64_t played_ms = 0;
    int64_t position_ms = -1;
    int64_t since_ms = 0;  // its last line, or its pause
    bool paused = false;
    bool ended = false;
  };

  // Takes the time of a step or of the stop, and the share of it.
  void Advance(ListenTime now);
  void Look(Player& player, const PlayerNow& look, const RecordWritten* record);
  // Begins a listen, or a momentary title, for the track that `now_playing`
  // plays, unless it continues a listen read back from the log.
  void Start(Player& player, const PlayerNow& look, const RecordWritten* record);
  // Takes the listen read back from the log that the player goes on with, in
  // `phase`; false where there is none.
  bool TakeFromLog(Player& player, const PlayerNow& look, Phase phase);
  // Takes the facts of `look` into the player's Begin line, at this step.
  void Take(Player& player, const PlayerNow& look, const RecordWritten* record);
  void WriteBegin(Player& player);
  void WriteLine(ListenEventKind kind, const Player& player);
  void End(Player& player);
  int64_t NextId(int64_t utc_ms);

  ListenSink& sink_;
  std::vector<Player> players_;
  std::vector<Open> log_open_;  // until the first step
  ListenTime now_;
  int64_t share_ms_ = 0;
  bool stepped_ = false;  // a step has run since the start or the last Stop
  int64_t last_id_ = std::numeric_limits<int64_t>::min();
};

#endif  // PLOG_RECORDER_LISTEN_TRACKER_H_
