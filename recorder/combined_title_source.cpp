/*
 * Asks up to three title sources in a fixed order and remembers what the last round found. Read
 * takes its title from the first source with a player and records which source that was and how
 * many were asked. AddPlayers relies on that record to list the same sources and to pick out the
 * title's player, so it belongs after Read.
 */
#include "recorder/combined_title_source.h"

bool ParseSourceChoice(std::string_view value, SourceChoice* choice) {
  *choice = SourceChoice::Auto;
  if (value.empty() || value == "auto") return true;
  if (value == "window") {
    *choice = SourceChoice::Window;
    return true;
  }
  if (value == "mpris") {
    *choice = SourceChoice::Mpris;
    return true;
  }
  return false;
}

CombinedTitleSource::CombinedTitleSource(SourceChoice choice, Sources sources,
                                         ConditionReport* report)
    : report_(report) {
  // Without an MPRIS source (Windows) "mpris" would leave nothing to read.
  if (sources.mpris == nullptr) choice = SourceChoice::Auto;
  TitleSource* const windows[] = {sources.window, sources.wine};
  if (choice != SourceChoice::Mpris) {
    for (TitleSource* source : windows) {
      if (source != nullptr) Add(source, Condition::NoDisplay);
    }
  }
  if (choice != SourceChoice::Window && sources.mpris != nullptr) {
    Add(sources.mpris, Condition::NoSessionBus);
  }
}

void CombinedTitleSource::Add(TitleSource* source, Condition unreachable) {
  sources_[count_] = source;
  unreachable_[count_++] = unreachable;
}

PlayerState CombinedTitleSource::Read(PlayerTitle* title) {
  PlayerState state = PlayerState::Unreachable;
  title_giver_ = -1;
  sources_read_ = 0;
  // Unless every source is to be read, the loop ends at the first player found, and the conditions
  // of later sources stay as last reported.
  for (int i = 0; i < count_ && (read_every_source_ || state != PlayerState::Found); ++i) {
    if (state == PlayerState::Found) {
      // Asked only for its players: the title and what the user is told stay
      // as without the listen log.
      PlayerTitle unused;
      sources_[i]->Read(&unused);
      ++sources_read_;
      continue;
    }
    PlayerState seen = sources_[i]->Read(title);
    ++sources_read_;
    if (report_ != nullptr) report_->Set(unreachable_[i], seen == PlayerState::Unreachable);
    // An answer outweighs silence: NotFound from one source stands even if a later one is
    // Unreachable.
    if (seen != PlayerState::Unreachable) state = seen;
    if (seen == PlayerState::Found) title_giver_ = i;
  }
  // Clears whatever the caller passed in or a source without a player wrote.
  if (state != PlayerState::Found) *title = PlayerTitle();
  if (read_every_source_) title_shown_ = title->shown;
  // Once a player has been seen this is skipped for good, so a player that closes later brings no
  // new line.
  if (report_ != nullptr && !player_seen_) {
    player_seen_ = state == PlayerState::Found;
    report_->Set(Condition::NoPlayer, !player_seen_);
  }
  return state;
}

void CombinedTitleSource::AddPlayers(PlayersNow* players) {
  // Without this, a round that gave no title would keep the key of an earlier one.
  title_player_key_.clear();
  for (int i = 0; i < sources_read_; ++i) {
    // `players` may already hold entries, so the range from here marks this source's own.
    const size_t first = players->size();
    sources_[i]->AddPlayers(players);
    if (i == title_giver_) FindTitlePlayer(*players, first, players->size());
  }
}

void CombinedTitleSource::FindTitlePlayer(const PlayersNow& players, size_t first, size_t end) {
  if (first == end) return;
  size_t found = first;
  // A lone player is taken without comparing titles. For the range 2 to 5, players 2, 3 and 4 are
  // compared in turn, and 2 stands if none matches.
  for (size_t i = first; end - first > 1 && i < end; ++i) {
    if (players[i].shown == title_shown_.view()) {
      found = i;
      break;
    }
  }
  title_player_key_ = players[found].key;
}
