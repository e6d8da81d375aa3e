// The media player's window, as the recorder sees it, and its text.
//
// PlatformPlayerWindow: the window of the class "Winamp v1.x". Windows:
// FindWindowA, then GetWindowTextA with a 256-byte buffer and GetWindowTextW
// for the text as shown; its playback through the player's window messages.
// Linux: the top-level X11 client window whose WM_CLASS class is
// "Winamp v1.x"; its _NET_WM_NAME (UTF-8), else its WM_NAME, converted to the
// ANSI code page of the locale (common/code_page_pair.h) as GetWindowTextA
// hands it over. No messages reach it there.
//
// PlatformWinePlayerWindow: on Linux a player run under Wine, whose windows
// carry the WM_CLASS of its program file. On Windows such a player's window is
// found by its class, so this one never finds a window.
#ifndef PLOG_RECORDER_PLAYER_WINDOW_H_
#define PLOG_RECORDER_PLAYER_WINDOW_H_

#include <cstdint>

#include "common/short_text.h"
#include "recorder/player_now.h"
#include "recorder/shown_text.h"
#include "recorder/title_source.h"

// What the player behind the window told of its playback.
struct WindowPlayback {
  bool answered = false;  // false: no window, no way to ask, or no answer in time
  Playback playback = Playback::Stopped;
  int64_t length_ms = -1;    // -1 where the player does not know it
  int64_t position_ms = -1;  // -1 where the player does not know it
};

// How the listen log names the player of a window.
struct WindowPlayerName {
  const char* key;     // the window's class or, under Wine, the player's program file
  const char* source;  // "window" or "wine"
};

class PlayerWindow {
 public:
  virtual ~PlayerWindow() = default;
  // `*ansi`: the window's text in the ANSI code page, cut to 255 bytes, up to
  // its first zero byte. `*shown`: the same text in UTF-8, cut only where it
  // holds more than ShownText does. Both are empty unless the state is Found;
  // a window without text is Found with the empty text. Unreachable: no
  // display (Linux).
  virtual PlayerState ReadText(ShortText* ansi, ShownText* shown) = 0;
  // Asks the window that the last ReadText found how its player plays. Never
  // waits long: a player that does not answer within a short bound is not
  // asked again for a while, and is then not answered. None by default.
  virtual WindowPlayback AskPlayback() { return WindowPlayback(); }
  virtual WindowPlayerName Name() const { return {"Winamp v1.x", "window"}; }
};

// The name of a player under Wine, whose windows are named after its file.
inline constexpr WindowPlayerName kWinePlayerName = {"winamp.exe", "wine"};

// Defined in player_window_posix.cpp or player_window_win32.cpp.
PlayerWindow& PlatformPlayerWindow();
PlayerWindow& PlatformWinePlayerWindow();

#endif  // PLOG_RECORDER_PLAYER_WINDOW_H_
