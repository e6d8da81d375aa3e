// WindowTitleSource: the title that a player window shows at this moment.
//
// The window text, cut to 255 bytes, is reduced by NormaliseTitle and made
// into its stored form (StoredTitle); the text as shown is reduced alike, by
// characters (NormaliseShownTitle), its control characters blanked as in the
// stored form. A title whose stored form is empty is no
// piece: both forms are then empty.
//
// For the listen log the source keeps what its last Read saw: the window's
// player, named by the window (PlayerWindow::Name), with the reduced text as
// shown, split into artist and title at its first " - "; a title marked
// " [Paused]" or " [Stopped]", no title for the play log, is the paused or
// stopped track for the listen log. Only AddPlayers asks
// the window for its playback, so that a recorder without a listen log sends
// the player nothing; where the player does not answer, it plays while a title
// shows and is stopped otherwise, its length and position not known.
#ifndef PLOG_RECORDER_WINDOW_TITLE_SOURCE_H_
#define PLOG_RECORDER_WINDOW_TITLE_SOURCE_H_

#include "recorder/code_page.h"
#include "recorder/player_window.h"
#include "recorder/shown_text.h"
#include "recorder/title_source.h"

class WindowTitleSource : public TitleSource {
 public:
  // Both must outlive this object.
  WindowTitleSource(PlayerWindow& window, CodePage& code_page)
      : window_(window), code_page_(code_page) {}

  PlayerState Read(PlayerTitle* title) override;
  // One player where the last Read found the window, none otherwise.
  void AddPlayers(PlayersNow* players) override;

 private:
  PlayerWindow& window_;
  CodePage& code_page_;
  bool found_ = false;  // by the last Read
  bool titled_ = false;
  ShownText shown_;      // for the listen log
  bool marked_ = false;  // the text carries a mark of playback
  Playback marked_playback_ = Playback::Stopped;
};

#endif  // PLOG_RECORDER_WINDOW_TITLE_SOURCE_H_
