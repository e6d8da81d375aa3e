#include <windows.h>

#include <cstdint>
#include <cstring>

#include "recorder/player_window.h"

namespace {

// The player's window messages: WM_USER with wParam and one of these in lParam.
constexpr LPARAM kIsPlaying = 104;      // wParam 0: 1 playing, 3 paused, 0 stopped
constexpr LPARAM kGetOutputTime = 105;  // wParam 0: the position in ms; 1: the length in s
constexpr UINT kAnswerMs = 100;
// A hung player would make every step wait; it is left alone this long.
constexpr DWORD kQuietMs = 30000;

class Win32PlayerWindow : public PlayerWindow {
 public:
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    *ansi = ShortText();
    *shown = ShownText();
    window_ = FindWindowA("Winamp v1.x", nullptr);
    if (window_ == nullptr) return PlayerState::NotFound;
    char buffer[256];
    buffer[0] = 0;
    // The count is not used: a window gone meanwhile leaves the buffer empty.
    GetWindowTextA(window_, buffer, sizeof(buffer));
    buffer[sizeof(buffer) - 1] = 0;
    ansi->Assign(std::string_view(buffer, std::strlen(buffer)));
    ReadShown(window_, shown);
    return PlayerState::Found;
  }

  WindowPlayback AskPlayback() override {
    WindowPlayback told;
    if (window_ == nullptr) return told;
    DWORD now = GetTickCount();
    // The difference stays right when the tick count wraps.
    if (window_ == silent_window_ && now - silent_since_ < kQuietMs) return told;
    LRESULT state = 0, position = 0, length = 0;
    // One message unanswered is enough: the next ones would wait as long.
    if (!Ask(0, kIsPlaying, &state) || !Ask(0, kGetOutputTime, &position) ||
        !Ask(1, kGetOutputTime, &length)) {
      silent_window_ = window_;
      silent_since_ = now;
      return told;
    }
    silent_window_ = nullptr;
    told.answered = true;
    told.playback = state == 1   ? Playback::Playing
                    : state == 3 ? Playback::Paused
                                 : Playback::Stopped;
    // The answers are 32-bit; -1 stands for not known.
    int32_t position_ms = static_cast<int32_t>(position);
    int32_t length_s = static_cast<int32_t>(length);
    if (position_ms >= 0) told.position_ms = position_ms;
    if (length_s >= 0) told.length_ms = int64_t{length_s} * 1000;
    return told;
  }

 private:
  // SMTO_ABORTIFHUNG gives up at once on a player the system sees as hung,
  // the time-out on one that is merely slow.
  bool Ask(WPARAM which, LPARAM what, LRESULT* answer) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(window_, WM_USER, which, what, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerMs,
                            &result) == 0) {
      return false;
    }
    *answer = static_cast<LRESULT>(result);
    return true;
  }

  // The text as the window holds it, which the ANSI code page may lack.
  static void ReadShown(HWND window, ShownText* shown) {
    wchar_t wide[256];
    int length = GetWindowTextW(window, wide, 256);
    if (length <= 0) return;
    // A character cut in half by the buffer goes whole.
    if (wide[length - 1] >= 0xD800 && wide[length - 1] <= 0xDBFF) --length;
    if (length == 0) return;
    // 255 UTF-16 units take at most 765 bytes of UTF-8, which ShownText holds.
    char utf8[ShownText::kMaxLength + 4];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, sizeof(utf8), nullptr, nullptr);
    if (bytes > 0) shown->Assign(std::string_view(utf8, static_cast<size_t>(bytes)));
  }

  HWND window_ = nullptr;         // found by the last ReadText
  HWND silent_window_ = nullptr;  // the window that last did not answer
  DWORD silent_since_ = 0;
};

// A player under Wine is a Windows program here: its window has its class.
class Win32NoWindow : public PlayerWindow {
 public:
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    *ansi = ShortText();
    *shown = ShownText();
    return PlayerState::NotFound;
  }
  WindowPlayerName Name() const override { return kWinePlayerName; }
};

}  // namespace

PlayerWindow& PlatformPlayerWindow() {
  static Win32PlayerWindow window;
  return window;
}

PlayerWindow& PlatformWinePlayerWindow() {
  static Win32NoWindow window;
  return window;
}
