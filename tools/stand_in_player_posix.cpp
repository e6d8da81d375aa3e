// stand_in_player: a stand-in for the media player's main window on X11, for
// the recorder's tests and the demo. Needs DISPLAY.
//
//   stand_in_player [--wm-name-only] [--class NAME] [--framed] [--helpers N]
//
// Reads its standard input line by line (a line end of LF or CR LF):
//   - a line with text: the window of the class "Winamp v1.x" shows that text
//     as its title, _NET_WM_NAME (UTF-8) and WM_NAME (ISO 8859-1, "?" for a
//     character beyond it); the window is made if it is not there;
//   - an empty line: the window is destroyed, as when the player is closed.
// At the end of its input it ends with code 0; with no display, code 1.
// --wm-name-only sets WM_NAME alone; --class gives the window another class;
// --framed puts the window inside two frame windows, as a reparenting window
// manager does; --helpers puts N windows of the same class, without a title
// and not mapped, above it, as a player under Wine has.
// Example: printf '1. Artist - Title - Winamp\n' | stand_in_player
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// ISO 8859-1 from UTF-8: code points up to 0xFF stay, others become "?".
std::string Latin1FromUtf8(const std::string& utf8) {
  std::string latin1;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 2 && i + 1 < utf8.size()) {
      latin1 += static_cast<char>((lead & 0x1F) << 6 | (utf8[i + 1] & 0x3F));
    } else {
      latin1 += length == 1 ? static_cast<char>(lead) : '?';
    }
    i += length;
  }
  return latin1;
}

class PlayerWindow {
 public:
  PlayerWindow(Display* display, std::string window_class, bool wm_name_only, bool framed,
               int helpers)
      : display_(display),
        class_(std::move(window_class)),
        wm_name_only_(wm_name_only),
        framed_(framed),
        helpers_(helpers) {}

  void Show(const std::string& text) {
    if (window_ == None) Make();
    if (!wm_name_only_) {
      XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                      XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
    }
    std::string latin1 = Latin1FromUtf8(text);
    XChangeProperty(display_, window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()),
                    static_cast<int>(latin1.size()));
    XSync(display_, False);
  }

  void Remove() {
    if (window_ == None) return;
    XDestroyWindow(display_, outer_);
    window_ = outer_ = None;
    XSync(display_, False);
  }

 private:
  void Make() {
    Window parent = DefaultRootWindow(display_);
    for (int frame = 0; framed_ && frame < 2; ++frame) {
      parent = XCreateSimpleWindow(display_, parent, 0, 0, 275, 116, 0, 0, 0);
      XMapWindow(display_, parent);
      if (frame == 0) outer_ = parent;
    }
    window_ = XCreateSimpleWindow(display_, parent, 0, 0, 275, 116, 0, 0, 0);
    if (!framed_) outer_ = window_;
    std::string name = "winamp";
    XClassHint hint = {name.data(), class_.data()};
    XSetClassHint(display_, window_, &hint);
    XMapWindow(display_, window_);
    // Made later, so above it; they go with the display at the end.
    for (int i = 0; i < helpers_; ++i) {
      Window helper =
          XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
      XSetClassHint(display_, helper, &hint);
    }
    helpers_ = 0;
  }

  Display* display_;
  std::string class_;
  bool wm_name_only_;
  bool framed_;
  int helpers_;
  Window window_ = None;
  Window outer_ = None;  // the window to destroy: the outer frame, or the window itself
};

}  // namespace

int main(int argc, char** argv) {
  bool wm_name_only = false;
  bool framed = false;
  int helpers = 0;
  std::string window_class = "Winamp v1.x";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wm-name-only") == 0) wm_name_only = true;
    if (std::strcmp(argv[i], "--framed") == 0) framed = true;
    if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) window_class = argv[++i];
    if (std::strcmp(argv[i], "--helpers") == 0 && i + 1 < argc) helpers = std::atoi(argv[++i]);
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "stand_in_player: cannot open the X display\n";
    return 1;
  }
  PlayerWindow window(display, window_class, wm_name_only, framed, helpers);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      window.Remove();
    } else {
      window.Show(line);
    }
  }
  window.Remove();
  XCloseDisplay(display);
  return 0;
}
