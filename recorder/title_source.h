// Where a sampling step learns what the player plays: one source of titles
// (the player's window, a player under Wine, MPRIS on Linux), the sources
// combined in their order, or, in tests, a script.
#ifndef PLOG_RECORDER_TITLE_SOURCE_H_
#define PLOG_RECORDER_TITLE_SOURCE_H_

#include <string_view>

#include "common/short_text.h"
#include "recorder/player_now.h"
#include "recorder/shown_text.h"

// What one look at a source found.
enum class PlayerState {
  Found,        // a player is there; its title may still be empty (paused, stopped)
  NotFound,     // the source answers, but shows no player
  Unreachable,  // the source itself is out of reach: no X display, no session
                // bus
};

// The title of one step in both of its forms; both are empty for no piece.
struct PlayerTitle {
  // The stored form, in the OEM code page: for the play log and the OEM
  // now-playing line. The empty text stands for no piece.
  ShortText stored;
  // The same title in UTF-8, as the player shows it (a window's text after the
  // reduction, the metadata text from MPRIS): for the UTF-8 now-playing line.
  ShownText shown;
};

class TitleSource {
 public:
  virtual ~TitleSource() = default;
  // Looks once. `*title` is set in full: empty unless the state is Found.
  virtual PlayerState Read(PlayerTitle* title) = 0;
  // For the listen log: adds to `*players` every player that the last Read
  // saw, as it saw it (not only the one whose title it gave). None by default.
  virtual void AddPlayers(PlayersNow* players) { (void)players; }
  // For the listen log, after AddPlayers: the PlayerNow::key of the player
  // whose title the last Read gave. Empty by default.
  virtual std::string_view TitlePlayerKey() const { return {}; }
};

#endif  // PLOG_RECORDER_TITLE_SOURCE_H_
