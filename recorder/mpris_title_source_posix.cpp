#include <new>
#include <string>

#include "recorder/code_page_tables_posix.h"
#include "recorder/mpris_player_posix.h"
#include "recorder/mpris_title_source.h"
#include "recorder/stored_title.h"

namespace {

// The metadata text takes the window text's path to the stored title, from
// the ANSI code page on, without the window title's reduction.
class PosixMprisTitleSource : public TitleSource {
 public:
  PosixMprisTitleSource(CodePage& code_page, std::string_view player)
      : code_page_(code_page), player_(std::string(player)) {}

  PlayerState Read(PlayerTitle* title) override {
    MprisFound found = MprisFound::NoBus;
    // Memory that runs out while the bus is read ends this look only.
    try {
      found = player_.Look(&text_);
    } catch (const std::bad_alloc&) {
      text_.clear();
    }
    title->stored = StoredTitle(LocaleCodePageTables().Utf8ToAnsi(text_), code_page_);
    title->shown.Assign(text_);
    switch (found) {
      case MprisFound::Player: return PlayerState::Found;
      case MprisFound::NoPlayer: return PlayerState::NotFound;
      case MprisFound::NoBus: break;
    }
    return PlayerState::Unreachable;
  }

  void AddPlayers(PlayersNow* players) override {
    try {
      player_.AddPlayers(players);
    } catch (const std::bad_alloc&) {
      // As in Read: this step's listens only.
    }
  }

 private:
  CodePage& code_page_;
  MprisPlayer player_;
  std::string text_;  // kept for its capacity
};

}  // namespace

TitleSource* PlatformMprisTitleSource(CodePage& code_page, std::string_view player) {
  static PosixMprisTitleSource source(code_page, player);
  return &source;
}
