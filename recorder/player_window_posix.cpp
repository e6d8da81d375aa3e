#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "recorder/code_page_tables_posix.h"
#include "recorder/player_window.h"

namespace {

constexpr char kPlayerClass[] = "Winamp v1.x";
// Root, a window manager's frame and its inner parent lie above a client.
constexpr int kSearchDepth = 3;
// 255 ANSI bytes come from at most 1020 bytes of UTF-8; in 32-bit units.
constexpr long kTextUnits = 256;

// Set when the connection to the X server breaks; read after the call.
bool connection_lost = false;

// A window that vanishes between the look-up and the read gives BadWindow;
// Xlib's default handler would print it and end the process.
int IgnoreError(Display*, XErrorEvent*) { return 0; }
int IgnoreIoError(Display*) { return 0; }
// Returning, instead of exiting, leaves the display unusable; it is given up.
void KeepRunning(Display*, void*) { connection_lost = true; }

// Xlib prints a server's refusal (such as "Authorization required") on
// standard error, at every attempt; the recorder shows nothing, so the stream
// goes to /dev/null for the call. The recorder has one thread.
Display* OpenDisplayQuietly() {
  int saved = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  bool silenced = saved >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0;
  Display* display = XOpenDisplay(nullptr);
  if (silenced) dup2(saved, STDERR_FILENO);
  if (saved >= 0) close(saved);
  if (null >= 0) close(null);
  return display;
}

// The bytes before the first zero byte, as GetWindowTextA reads them.
std::string_view UpToZero(const unsigned char* data, unsigned long size) {
  const char* text = reinterpret_cast<const char*>(data);
  return std::string_view(text, strnlen(text, size));
}

void SetText(std::string_view utf8, ShortText* ansi, ShownText* shown) {
  *ansi = LocaleCodePageTables().Utf8ToAnsi(utf8);
  shown->Assign(utf8);
}

void Latin1ToUtf8(std::string_view latin1, ShownText* shown) {
  char utf8[ShownText::kMaxLength];
  size_t size = 0;
  for (size_t i = 0; i < latin1.size() && size + 2 <= sizeof(utf8); ++i) {
    unsigned char byte = static_cast<unsigned char>(latin1[i]);
    if (byte < 0x80) {
      utf8[size++] = static_cast<char>(byte);
    } else {
      utf8[size++] = static_cast<char>(0xC0 | (byte >> 6));
      utf8[size++] = static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  shown->Assign(std::string_view(utf8, size));
}

class PosixPlayerWindow : public PlayerWindow {
 public:
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    *ansi = ShortText();
    *shown = ShownText();
    if (!Connect()) return PlayerState::Unreachable;
    Window player;
    bool found = Find(DefaultRootWindow(display_), kSearchDepth, &player);
    if (found) ReadName(player, ansi, shown);
    if (connection_lost) {
      // Closing a broken connection would meet the error again.
      display_ = nullptr;
      *ansi = ShortText();
      *shown = ShownText();
      return PlayerState::Unreachable;
    }
    return found ? PlayerState::Found : PlayerState::NotFound;
  }

 private:
  bool Connect() {
    if (display_ != nullptr) return true;
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(IgnoreIoError);
    display_ = OpenDisplayQuietly();
    if (display_ == nullptr) return false;
    connection_lost = false;
    XSetIOErrorExitHandler(display_, KeepRunning, nullptr);
    net_wm_name_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8_string_ = XInternAtom(display_, "UTF8_STRING", False);
    return true;
  }

  bool IsPlayer(Window window) {
    XClassHint hint = {nullptr, nullptr};
    if (XGetClassHint(display_, window, &hint) == 0) return false;
    bool player = hint.res_class != nullptr && std::strcmp(hint.res_class, kPlayerClass) == 0;
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return player;
  }

  // The topmost player window at most `depth` levels below `parent`.
  bool Find(Window parent, int depth, Window* player) {
    Window root, grandparent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, parent, &root, &grandparent, &children, &count) == 0) return false;
    bool found = false;
    // Children come bottom to top; the topmost one is taken first.
    for (unsigned int i = count; i-- > 0 && !found;) {
      if (IsPlayer(children[i])) {
        *player = children[i];
        found = true;
      }
    }
    for (unsigned int i = count; depth > 1 && i-- > 0 && !found;) {
      found = Find(children[i], depth - 1, player);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // _NET_WM_NAME, else WM_NAME; false when the window has neither.
  bool ReadName(Window window, ShortText* ansi, ShownText* shown) {
    return ReadProperty(window, net_wm_name_, ansi, shown) ||
           ReadProperty(window, XA_WM_NAME, ansi, shown);
  }

  bool ReadProperty(Window window, Atom property, ShortText* ansi, ShownText* shown) {
    Atom type = None;
    int format = 0;
    unsigned long size = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, 0, kTextUnits, False, AnyPropertyType, &type,
                           &format, &size, &left, &data) != Success) {
      return false;
    }
    bool read = data != nullptr && format == 8;
    if (read && type == utf8_string_) {
      SetText(UpToZero(data, size), ansi, shown);
    } else if (read && type == XA_STRING) {
      std::string_view latin1 = UpToZero(data, size);
      *ansi = LocaleCodePageTables().Latin1ToAnsi(latin1);
      Latin1ToUtf8(latin1, shown);
    } else if (read) {
      read = ReadEncoded(type, data, size, ansi, shown);
    }
    if (data != nullptr) XFree(data);
    return read;
  }

  // Any other encoding, such as COMPOUND_TEXT, through Xlib's own conversion.
  bool ReadEncoded(Atom type, unsigned char* data, unsigned long size, ShortText* ansi,
                   ShownText* shown) {
    XTextProperty property = {data, type, 8, size};
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) < Success) return false;
    if (count > 0) SetText(list[0], ansi, shown);
    XFreeStringList(list);
    return count > 0;
  }

  Display* display_ = nullptr;
  Atom net_wm_name_ = None;
  Atom utf8_string_ = None;
};

class PosixNoWindow : public PlayerWindow {
 public:
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    *ansi = ShortText();
    *shown = ShownText();
    return PlayerState::NotFound;
  }
};

}  // namespace

PlayerWindow& PlatformPlayerWindow() {
  static PosixPlayerWindow window;
  return window;
}

PlayerWindow& PlatformWinePlayerWindow() {
  static PosixNoWindow window;
  return window;
}
