#include <windows.h>

#include <cstring>

#include "recorder/player_window.h"

namespace {

class Win32PlayerWindow : public PlayerWindow {
 public:
  bool ReadText(ShortText* text) override {
    *text = ShortText();
    HWND window = FindWindowA("Winamp v1.x", nullptr);
    if (window == nullptr) return false;
    char buffer[256];
    buffer[0] = 0;
    // The count is not used: a window gone meanwhile leaves the buffer empty.
    GetWindowTextA(window, buffer, sizeof(buffer));
    buffer[sizeof(buffer) - 1] = 0;
    text->Assign(std::string_view(buffer, std::strlen(buffer)));
    return true;
  }
};

}  // namespace

PlayerWindow& PlatformPlayerWindow() {
  static Win32PlayerWindow window;
  return window;
}
