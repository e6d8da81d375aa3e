// WindowTitleSource: the title that a player window shows at this moment.
//
// The window text, cut to 255 bytes, is reduced by NormaliseTitle and made
// into its stored form (StoredTitle); the text as shown is reduced alike, by
// characters (NormaliseShownTitle), its control characters blanked as in the
// stored form. A title whose stored form is empty is no
// piece: both forms are then empty. Keeps no state of its own.
#ifndef PLOG_RECORDER_WINDOW_TITLE_SOURCE_H_
#define PLOG_RECORDER_WINDOW_TITLE_SOURCE_H_

#include "recorder/code_page.h"
#include "recorder/player_window.h"
#include "recorder/title_source.h"

class WindowTitleSource : public TitleSource {
 public:
  // Both must outlive this object.
  WindowTitleSource(PlayerWindow& window, CodePage& code_page)
      : window_(window), code_page_(code_page) {}

  PlayerState Read(PlayerTitle* title) override;

 private:
  PlayerWindow& window_;
  CodePage& code_page_;
};

#endif  // PLOG_RECORDER_WINDOW_TITLE_SOURCE_H_
