#include "recorder/window_title_source.h"

#include "recorder/normalise_title.h"
#include "recorder/stored_title.h"

PlayerState WindowTitleSource::Read(PlayerTitle* title) {
  ShortText raw;
  ShownText shown;
  PlayerState state = window_.ReadText(&raw, &shown);
  title->stored = StoredTitle(NormaliseTitle(raw), code_page_);
  title->shown =
      title->stored.empty() ? ShownText() : ShownWithoutControls(NormaliseShownTitle(shown));
  return state;
}
