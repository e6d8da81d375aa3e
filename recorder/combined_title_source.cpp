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

CombinedTitleSource::CombinedTitleSource(SourceChoice choice, Sources sources) {
  TitleSource* const windows[] = {sources.window, sources.wine};
  if (choice != SourceChoice::Mpris) {
    for (TitleSource* source : windows) {
      if (source != nullptr) sources_[count_++] = source;
    }
  }
  if (choice != SourceChoice::Window && sources.mpris != nullptr)
    sources_[count_++] = sources.mpris;
}

PlayerState CombinedTitleSource::Read(PlayerTitle* title) {
  PlayerState state = PlayerState::Unreachable;
  for (int i = 0; i < count_; ++i) {
    PlayerState seen = sources_[i]->Read(title);
    if (seen == PlayerState::Found) return seen;
    if (seen == PlayerState::NotFound) state = seen;
  }
  *title = PlayerTitle();
  return state;
}
