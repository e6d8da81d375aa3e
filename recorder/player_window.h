// The media player's main window, as the recorder sees it: the window of the
// class "Winamp v1.x" and its text.
//
// Windows: FindWindowA and GetWindowTextA with a 256-byte buffer. Linux: the
// top-level X11 client window whose WM_CLASS class is "Winamp v1.x"; its
// _NET_WM_NAME (UTF-8), else its WM_NAME, converted to the ANSI code page of
// the locale (code_page_pair.h) as GetWindowTextA hands it over.
#ifndef PLOG_RECORDER_PLAYER_WINDOW_H_
#define PLOG_RECORDER_PLAYER_WINDOW_H_

#include "common/short_text.h"

class PlayerWindow {
 public:
  virtual ~PlayerWindow() = default;
  // The window's text in the ANSI code page, cut to 255 bytes, up to its
  // first zero byte. False when there is no such window (on Linux also: no
  // display, or a window without text); `*text` is then empty.
  virtual bool ReadText(ShortText* text) = 0;
};

// Defined in player_window_posix.cpp or player_window_win32.cpp.
PlayerWindow& PlatformPlayerWindow();

#endif  // PLOG_RECORDER_PLAYER_WINDOW_H_
