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
    player.playback = titled_ ? Playback::Playing : Playback::Stopped;
  }
  players->push_back(std::move(player));
}
