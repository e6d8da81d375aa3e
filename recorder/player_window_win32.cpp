#include <windows.h>

#include <cstring>

#include "recorder/player_window.h"

namespace {

class Win32PlayerWindow : public PlayerWindow {
 public:
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    *ansi = ShortText();
    *shown = ShownText();
    HWND window = FindWindowA("Winamp v1.x", nullptr);
    if (window == nullptr) return PlayerState::NotFound;
    char buffer[256];
    buffer[0] = 0;
    // The count is not used: a window gone meanwhile leaves the buffer empty.
    GetWindowTextA(window, buffer, sizeof(buffer));
    buffer[sizeof(buffer) - 1] = 0;
    ansi->Assign(std::string_view(buffer, std::strlen(buffer)));
    ReadShown(window, shown);
    return PlayerState::Found;
  }

 private:
  // The text as the window holds it, which the ANSI code page may lack.
  static void ReadShown(HWND window, ShownText* shown) {
    wchar_t wide[256];
    int length = GetWindowTextW(window, wide, 256);
    if (length <= 0) return;
    char utf8[ShownText::kMaxLength + 4];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, sizeof(utf8), nullptr, nullptr);
    if (bytes > 0) shown->Assign(std::string_view(utf8, static_cast<size_t>(bytes)));
  }
};

// A player under Wine is a Windows program here: its window has its class.
class Win32NoWindow : public PlayerWindow {
 public:
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    *ansi = ShortText();
    *shown = ShownText();
    return PlayerState::NotFound;
  }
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
