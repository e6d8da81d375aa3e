#include "recorder/window_title_source.h"

#include <string_view>
#include <utility>

#include "recorder/normalise_title.h"
#include "recorder/stored_title.h"

namespace {

constexpr std::string_view kArtistTitleSeparator = " - ";

void SplitArtistTitle(std::string_view shown, PlayerNow* player) {
  size_t separator = shown.find(kArtistTitleSeparator);
  player->split = separator != std::string_view::npos;
  if (!player->split) {
    player->title = std::string(shown);
    return;
  }
  player->artist = std::string(shown.substr(0, separator));
  player->title = std::string(shown.substr(separator + kArtistTitleSeparator.size()));
}

// The mark that the player puts after the title while it does not play,
// which makes the title the empty one for the play log.
struct PlaybackMark {
  std::string_view text;
  Playback playback;
};
constexpr PlaybackMark kPlaybackMarks[] = {{" [Paused]", Playback::Paused},
                                           {" [Stopped]", Playback::Stopped}};

}  // namespace

PlayerState WindowTitleSource::Read(PlayerTitle* title) {
  ShortText raw;
  ShownText shown;
  PlayerState state = window_.ReadText(&raw, &shown);
  title->stored = StoredTitle(NormaliseTitle(raw), code_page_);
  title->shown =
      title->stored.empty() ? ShownText() : ShownWithoutControls(NormaliseShownTitle(shown));
  found_ = state == PlayerState::Found;
  titled_ = !title->stored.empty();
  shown_ = title->shown;
  marked_ = false;
  // A paused track is still the track for the listen log: the title before
  // the mark, reduced alike, so that its resume goes on with the same listen.
  for (const PlaybackMark& mark : kPlaybackMarks) {
    if (!titled_ && shown.view().ends_with(mark.text)) {
      ShownText unmarked(shown.view().substr(0, shown.size() - mark.text.size()));
      shown_ = ShownWithoutControls(NormaliseShownTitle(unmarked));
      marked_ = !shown_.empty();
      marked_playback_ = mark.playback;
    }
  }
  return state;
}

void WindowTitleSource::AddPlayers(PlayersNow* players) {
  if (!found_) return;
  PlayerNow player;
  WindowPlayerName name = window_.Name();
  player.key = name.key;
  player.name = name.key;
  player.source = name.source;
  player.shown = std::string(shown_.view());
  SplitArtistTitle(player.shown, &player);
  WindowPlayback told = window_.AskPlayback();
  if (told.answered) {
    player.playback = told.playback;
    player.length_ms = told.length_ms;
    player.position_ms = told.position_ms;
  } else {
    player.playback = marked_ ? marked_playback_ : titled_ ? Playback::Playing : Playback::Stopped;
  }
  players->push_back(std::move(player));
}
