/*
 * Turns snapshots of what the players are doing into the lines of a listen log, with a small state
 * machine for each player. Resume rebuilds open listens from the log's tail; Step measures the
 * time since the step before, runs Look on each snapshot and ends the listens of players that are
 * gone; Stop closes the run. Look adds the step's share under the old phase before it chooses the
 * new one, so that order matters. Take fills a Begin, which gets its id only in WriteBegin; later
 * lines refer to it by that id.
 */
#include "recorder/listen_tracker.h"

#include <algorithm>
#include <utility>

namespace {

bool HasTrack(const PlayerNow& look) { return !look.title.empty() || !look.artist.empty(); }

// A title with neither is what a player shows before it has read the tags.
bool Tagged(const PlayerNow& look) { return !look.artist.empty() || look.length_ms >= 0; }

// The length is left out, so one that arrives or changes while the track plays does not split the
// listen.
bool SameTrack(const ListenEvent& begin, const PlayerNow& look) {
  return begin.artist == look.artist && begin.title == look.title && begin.album == look.album &&
         begin.track_id == look.track_id;
}

// `expected_ms` is where the listen would be by now, -1 where not known.
bool BackAtTheStart(int64_t expected_ms, int64_t position_ms) {
  // Expected 60000 and shown 1000 is a new start; expected 9000 and shown 500 is not, as 8500 is
  // under kRewindMs. An unknown position on either side gives false.
  return expected_ms >= 0 && position_ms >= 0 && position_ms < ListenTracker::kStartMs &&
         expected_ms - position_ms >= ListenTracker::kRewindMs;
}

}  // namespace

void ListenTracker::Resume(const std::vector<ListenEvent>& log_tail, ListenTime now) {
  log_open_.clear();
  for (const ListenEvent& line : log_tail) {
    // Raised for each line, even one whose Begin the tail lacks, so that new ids stay above it.
    last_id_ = std::max(last_id_, line.id);
    if (line.kind == ListenEventKind::Begin) {
      // A player's later listen stands for it.
      auto same_player = std::find_if(log_open_.begin(), log_open_.end(), [&](const Open& open) {
        return open.begin.player_key == line.player_key;
      });
      Open& open = same_player != log_open_.end() ? *same_player : log_open_.emplace_back();
      open = Open{line, line.played_ms, line.position_ms, line.time.utc_ms, false, false};
      continue;
    }
    auto listen = std::find_if(log_open_.begin(), log_open_.end(),
                               [&](const Open& open) { return open.begin.id == line.id; });
    if (listen == log_open_.end()) continue;  // its Begin is older than the tail
    listen->played_ms = line.played_ms;
    listen->position_ms = line.position_ms;
    switch (line.kind) {
      case ListenEventKind::Pause:
        listen->paused = true;
        listen->since_ms = line.time.utc_ms;
        break;
      case ListenEventKind::Resume:
        listen->paused = false;
        listen->since_ms = line.time.utc_ms;
        break;
      case ListenEventKind::End: listen->ended = true; break;
      case ListenEventKind::Stop:
        // A Stop while paused leaves since_ms at the pause: paused at minute 0, stopped at 20 and
        // started again at 31, the listen is dropped. Had it played until the stop, the gap of 11
        // minutes would keep it.
        if (!listen->paused) listen->since_ms = line.time.utc_ms;
        break;
      case ListenEventKind::Begin: break;
    }
  }
  std::erase_if(log_open_, [&](const Open& open) {
    return open.ended || now.utc_ms - open.since_ms > kPauseMs;
  });
}

void ListenTracker::Step(ListenTime now, const PlayersNow& players, const RecordWritten* record) {
  Advance(now);
  for (Player& player : players_) player.seen = false;
  for (const PlayerNow& look : players) {
    auto known = std::find_if(players_.begin(), players_.end(),
                              [&](const Player& player) { return player.key == look.key; });
    Player* player = known != players_.end() ? &*known : nullptr;
    if (player == nullptr) {
      // Adding may move the other players in memory, so the pointer holds for this turn of the
      // loop only.
      player = &players_.emplace_back();
      player->key = look.key;
    }
    player->seen = true;
    Look(*player, look, record);
  }
  for (Player& player : players_) {
    if (player.seen) continue;
    // Look did not run for this player, so its last share is added here. A momentary title needs
    // none, as End writes no line for it.
    if (player.phase == Phase::Playing) player.played_ms += share_ms_;
    End(player);
  }
  std::erase_if(players_, [](const Player& player) { return !player.seen; });
  // Cleared only after the loops, so that each player of the first step can still claim its
  // listen.
  log_open_.clear();
  stepped_ = true;
}

void ListenTracker::Stop(ListenTime now) {
  Advance(now);
  for (Player& player : players_) {
    if (player.phase == Phase::Playing) player.played_ms += share_ms_;
    if (player.phase == Phase::Playing || player.phase == Phase::Paused) {
      WriteLine(ListenEventKind::Stop, player);
    }
  }
  players_.clear();
  log_open_.clear();
  // Makes the next step's share 0, so that the time between is not counted; last_id_ is kept, so
  // ids go on rising.
  stepped_ = false;
}

void ListenTracker::Advance(ListenTime now) {
  // A gap of 60000 counts as 5000, a clock set back as 0. Here now_ must still hold the time of
  // the step before.
  share_ms_ = stepped_ ? std::clamp(now.utc_ms - now_.utc_ms, int64_t{0}, kLongestShareMs) : 0;
  now_ = now;
}

void ListenTracker::Look(Player& player, const PlayerNow& look, const RecordWritten* record) {
  // What the player did since the step before, it did in the phase of then.
  if (player.phase == Phase::Playing || player.phase == Phase::Momentary) {
    player.played_ms += share_ms_;
  }
  const bool playing = look.playback == Playback::Playing && HasTrack(look);
  const bool paused = look.playback == Playback::Paused && HasTrack(look);
  switch (player.phase) {
    case Phase::Idle:
      if (playing) {
        Start(player, look, record);
      } else if (paused) {
        // A hand-over while the track was paused: its resume goes on with it.
        TakeFromLog(player, look, Phase::Paused);
      }
      return;
    case Phase::Momentary:
      if ((playing || paused) && SameTrack(player.begin, look)) {
        player.position_ms = look.position_ms;
        if (paused) {
          // WriteBegin gives the id and sets the phase to Playing, so it must come before the
          // change to Paused and the Pause line.
          WriteBegin(player);
          player.phase = Phase::Paused;
          player.paused_at_ms = now_.utc_ms;
          WriteLine(ListenEventKind::Pause, player);
        } else if (now_.utc_ms - player.begin.time.utc_ms >= kMomentMs) {
          WriteBegin(player);
        }
      } else if (playing && Tagged(look)) {
        // The tags of the title shown a moment ago.
        const ListenTime began = player.begin.time;
        const int64_t began_at = player.begin.position_ms;
        // Take overwrites the Begin's time and position, hence the copies, but leaves
        // player.played_ms, which already holds the momentary title's time.
        Take(player, look, record);
        player.begin.time = began;
        player.begin.position_ms = began_at;
        WriteBegin(player);
      } else {
        player.phase = Phase::Idle;
        if (playing) Start(player, look, record);
      }
      return;
    case Phase::Playing:
    case Phase::Paused: {
      const int64_t expected_ms =
          player.position_ms < 0
              ? -1
              : player.position_ms + (player.phase == Phase::Playing ? share_ms_ : 0);
      const bool goes_on = (playing || paused) && SameTrack(player.begin, look) &&
                           !BackAtTheStart(expected_ms, look.position_ms);
      // Tested while the track is still held paused too, so the End does not wait for the player
      // to change; the played time has not grown since the pause.
      const bool paused_too_long =
          player.phase == Phase::Paused && now_.utc_ms - player.paused_at_ms > kPauseMs;
      if (!goes_on || paused_too_long) {
        End(player);
        if (playing) Start(player, look, record);
        return;
      }
      player.position_ms = look.position_ms;
      if (player.phase == Phase::Playing && paused) {
        player.phase = Phase::Paused;
        player.paused_at_ms = now_.utc_ms;
        WriteLine(ListenEventKind::Pause, player);
      } else if (player.phase == Phase::Paused && playing) {
        player.phase = Phase::Playing;
        WriteLine(ListenEventKind::Resume, player);
      }
      return;
    }
  }
}

bool ListenTracker::TakeFromLog(Player& player, const PlayerNow& look, Phase phase) {
  for (Open& open : log_open_) {
    if (open.begin.player_key == look.key && SameTrack(open.begin, look) &&
        !BackAtTheStart(open.position_ms, look.position_ms)) {
      player.begin = std::move(open.begin);
      // Emptied so that the entry whose Begin was moved out does not match a player's key again.
      open.begin.player_key.clear();
      player.played_ms = open.played_ms;
      player.position_ms = look.position_ms;
      player.phase = phase;
      // A listen paused in the log keeps its old pause time, so a restart does not renew kPauseMs.
      player.paused_at_ms = open.paused ? open.since_ms : now_.utc_ms;
      return true;
    }
  }
  return false;
}

void ListenTracker::Start(Player& player, const PlayerNow& look, const RecordWritten* record) {
  player.position_ms = look.position_ms;
  if (TakeFromLog(player, look, Phase::Playing)) {
    WriteLine(ListenEventKind::Resume, player);
    return;
  }
  Take(player, look, record);
  player.played_ms = 0;
  if (Tagged(look)) {
    WriteBegin(player);
  } else {
    player.phase = Phase::Momentary;
  }
}

void ListenTracker::Take(Player& player, const PlayerNow& look, const RecordWritten* record) {
  ListenEvent& begin = player.begin;
  begin.kind = ListenEventKind::Begin;
  begin.time = now_;
  begin.played_ms = 0;
  begin.position_ms = look.position_ms;
  begin.player_key = look.key;
  begin.player = look.name;
  begin.source = look.source;
  begin.artist = look.artist;
  begin.title = look.title;
  begin.album = look.album;
  begin.split = look.split;
  begin.track_id = look.track_id;
  begin.length_ms = look.length_ms;
  begin.shown = look.shown;
  if (record != nullptr && record->player_key == look.key) {
    begin.stored.assign(record->stored);
  } else {
    // The Begin is reused from listen to listen; without this an earlier stored title would pass
    // to this one.
    begin.stored.clear();
  }
}

void ListenTracker::WriteBegin(Player& player) {
  // Uses the time the title first showed, which for a momentary title is earlier than now_.
  player.begin.id = NextId(player.begin.time.utc_ms);
  player.phase = Phase::Playing;
  sink_.Write(player.begin);
}

void ListenTracker::WriteLine(ListenEventKind kind, const Player& player) {
  ListenEvent line;
  line.kind = kind;
  line.id = player.begin.id;
  line.time = now_;
  line.played_ms = player.played_ms;
  line.position_ms = player.position_ms;
  sink_.Write(line);
}

void ListenTracker::End(Player& player) {
  if (player.phase == Phase::Playing || player.phase == Phase::Paused) {
    WriteLine(ListenEventKind::End, player);
  }
  player.phase = Phase::Idle;
}

int64_t ListenTracker::NextId(int64_t utc_ms) {
  // After id 5000, a time of 4000 gives 5001 and a time of 9000 gives 9000.
  last_id_ = std::max(utc_ms, last_id_ + 1);
  return last_id_;
}
