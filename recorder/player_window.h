// The media player's window, as the recorder sees it, and its text.
//
// PlatformPlayerWindow: the window of the class "Winamp v1.x". Windows:
// FindWindowA, then GetWindowTextA with a 256-byte buffer and GetWindowTextW
// for the text as shown. Linux: the top-level X11 client window whose WM_CLASS
// class is "Winamp v1.x"; its _NET_WM_NAME (UTF-8), else its WM_NAME,
// converted to the ANSI code page of the locale (common/code_page_pair.h) as
// GetWindowTextA hands it over.
//
// PlatformWinePlayerWindow: on Linux a player run under Wine, whose windows
// carry the WM_CLASS of its program file. On Windows such a player's window is
// found by its class, so this one never finds a window.
#ifndef PLOG_RECORDER_PLAYER_WINDOW_H_
#define PLOG_RECORDER_PLAYER_WINDOW_H_

#include "common/short_text.h"
#include "recorder/shown_text.h"
#include "recorder/title_source.h"

class PlayerWindow {
 public:
  virtual ~PlayerWindow() = default;
  // `*ansi`: the window's text in the ANSI code page, cut to 255 bytes, up to
  // its first zero byte. `*shown`: the same text in UTF-8, cut only where it
  // holds more than ShownText does. Both are empty unless the state is Found;
  // a window without text is Found with the empty text. Unreachable: no
  // display (Linux).
  virtual PlayerState ReadText(ShortText* ansi, ShownText* shown) = 0;
};

// Defined in player_window_posix.cpp or player_window_win32.cpp.
PlayerWindow& PlatformPlayerWindow();
PlayerWindow& PlatformWinePlayerWindow();

#endif  // PLOG_RECORDER_PLAYER_WINDOW_H_
