// PlayerNow: what a source knows of one player at one step, for the listen
// log. A source gives one for every player it sees, not only the one whose
// title goes into the play log, so that each player's listens are its own.
#ifndef PLOG_RECORDER_PLAYER_NOW_H_
#define PLOG_RECORDER_PLAYER_NOW_H_

#include <cstdint>
#include <string>
#include <vector>

enum class Playback { Playing, Paused, Stopped };

struct PlayerNow {
  // Names the player, the same from step to step and from one start of the
  // recorder to the next while the player runs: MPRIS, its shortest bus name
  // ("org.mpris.MediaPlayer2.vlc", however many it has); a window, its class
  // or, under Wine, its program file.
  std::string key;
  // The player as it names itself (MPRIS Identity, else the bus name after
  // "org.mpris.MediaPlayer2." without an instance suffix); a window, its class
  // or program file.
  std::string name;
  // "mpris", "window" or "wine".
  std::string source;
  Playback playback = Playback::Stopped;
  // As the player gives them, in UTF-8 (MPRIS: the xesam:artist values joined
  // by ", "). From a window's text, artist and title are split at its first
  // " - " and `split` is true; without one the whole text is the title.
  std::string artist;
  std::string title;
  std::string album;
  bool split = false;
  std::string track_id;      // mpris:trackid; empty where the player gives none
  int64_t length_ms = -1;    // the track's length; -1 where not known
  int64_t position_ms = -1;  // where the player is in the track; -1 where not known
  // The text as the player showed it, in UTF-8: the window's text, or for
  // MPRIS the title text of the now-playing line.
  std::string shown;
};

using PlayersNow = std::vector<PlayerNow>;

#endif  // PLOG_RECORDER_PLAYER_NOW_H_
