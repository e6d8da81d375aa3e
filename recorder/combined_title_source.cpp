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
  for (int i = 0; i < count_ && state != PlayerState::Found; ++i) {
    PlayerState seen = sources_[i]->Read(title);
    if (report_ != nullptr) report_->Set(unreachable_[i], seen == PlayerState::Unreachable);
    if (seen != PlayerState::Unreachable) state = seen;
  }
  if (state != PlayerState::Found) *title = PlayerTitle();
  if (report_ != nullptr && !player_seen_) {
    player_seen_ = state == PlayerState::Found;
    report_->Set(Condition::NoPlayer, !player_seen_);
  }
  return state;
}
