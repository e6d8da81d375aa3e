#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "recorder/code_page_tables_posix.h"
#include "recorder/normalise_title.h"
#include "recorder/player_window.h"
#include "recorder/window_text_posix.h"

namespace {

constexpr char kPlayerClass[] = "Winamp v1.x";
// Wine names a program's windows after its file, in the case it was started with.
constexpr const char* kWineProgram = kWinePlayerName.key;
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

// The X connection and the player windows found by the last walk of the
// window tree, shared by both kinds of player window. A step costs no round
// trip to the X server while nothing changes: the tree is walked again only
// when the root window's substructure events (a top-level window made,
// destroyed, mapped, restacked, given a frame) or a player window's own
// structure events say it may have changed, and a window's text is read again
// only after its property events say that its name changed.
class PosixWindowTree {
 public:
  // A player window and its text as last read.
  struct Known {
    Window window = None;
    bool read = false;  // the text below is the window's current one
    ShortText ansi;
    ShownText shown;
  };

  // Connects where needed and takes in the events since the last step. False
  // without a display.
  bool Ready() {
    if (!Connect()) return false;
    if (NothingArrived()) return true;
    // Reading without a flush: nothing waits to be sent between steps.
    while (!connection_lost && XEventsQueued(display_, QueuedAfterReading) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      TakeEvent(event);
    }
    taken_up_to_ = NextRequest(display_);
    return !Lost();
  }

  // True when the connection broke; everything known is then given up, and the
  // next Ready connects afresh. Xlib marks the broken display, so closing it
  // sends nothing and frees its memory and its socket.
  bool Lost() {
    if (!connection_lost || display_ == nullptr) return display_ == nullptr;
    XCloseDisplay(display_);
    display_ = nullptr;
    return true;
  }

  void WalkIfChanged() {
    if (changed_) Walk();
  }

  // Walks the tree: root, a window manager's frames and their inner parents
  // lie above a client; top-level windows are taken topmost first.
  void Walk() {
    changed_ = false;
    class_window_ = Known();
    wine_windows_.clear();  // its capacity stays for the next walk
    Visit(DefaultRootWindow(display_), kSearchDepth + 1);
  }

  Known* class_window() { return class_window_.window != None ? &class_window_ : nullptr; }
  int wine_count() const { return static_cast<int>(wine_windows_.size()); }
  Known& wine_window(int i) { return wine_windows_[i]; }

  // The window's text, _NET_WM_NAME, else WM_NAME; a window without either
  // has the empty text. False when the window has gone; the tree is then
  // marked as changed.
  bool ReadName(Known& known, ShortText* ansi, ShownText* shown) {
    if (!known.read) {
      bool gone = false;
      known.ansi = ShortText();
      known.shown = ShownText();
      if (!ReadProperty(known.window, net_wm_name_, &known, &gone) && !gone) {
        ReadProperty(known.window, XA_WM_NAME, &known, &gone);
      }
      if (gone) {
        changed_ = true;
        return false;
      }
      known.read = true;
    }
    *ansi = known.ansi;
    *shown = known.shown;
    return true;
  }

 private:
  // Nearly every step: no request has gone out since the events were last
  // taken in, so none can wait in Xlib's or xcb's buffers, and an empty
  // socket means no event. One poll in place of Xlib's reads; the wake-up
  // once a second is most of the recorder's time.
  bool NothingArrived() {
    if (NextRequest(display_) != taken_up_to_ || XQLength(display_) != 0) return false;
    pollfd socket = {ConnectionNumber(display_), POLLIN, 0};
    return poll(&socket, 1, 0) == 0;
  }

  bool Connect() {
    if (display_ != nullptr) return true;
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(IgnoreIoError);
    display_ = OpenDisplayQuietly();
    if (display_ == nullptr) return false;
    connection_lost = false;
    taken_up_to_ = 0;
    XSetIOErrorExitHandler(display_, KeepRunning, nullptr);
    net_wm_name_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8_string_ = XInternAtom(display_, "UTF8_STRING", False);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    changed_ = true;
    return true;
  }

  void TakeEvent(const XEvent& event) {
    if (event.type != PropertyNotify) {
      changed_ = true;
      return;
    }
    if (event.xproperty.atom != net_wm_name_ && event.xproperty.atom != XA_WM_NAME) return;
    if (event.xproperty.window == class_window_.window) class_window_.read = false;
    for (Known& known : wine_windows_) {
      if (event.xproperty.window == known.window) known.read = false;
    }
  }

  // Notes `window` where it is a player's; looks below it while `depth`
  // allows, children topmost first, unless it is a client: a window with a
  // class holds no top-level window.
  void Visit(Window window, int depth) {
    if (window != DefaultRootWindow(display_) && Classify(window)) return;
    if (depth <= 1) return;
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) return;
    // Children come bottom to top.
    for (unsigned int i = count; i-- > 0;) Visit(children[i], depth - 1);
    if (children != nullptr) XFree(children);
  }

  // True for a client window (one with a class); a player's is noted, and its
  // changes are asked for before its text is first read.
  bool Classify(Window window) {
    XClassHint hint = {nullptr, nullptr};
    if (XGetClassHint(display_, window, &hint) == 0) return false;
    bool player = false;
    if (hint.res_class != nullptr && std::strcmp(hint.res_class, kPlayerClass) == 0 &&
        class_window_.window == None) {
      class_window_.window = window;
      player = true;
    }
    bool wine = (hint.res_name != nullptr && strcasecmp(hint.res_name, kWineProgram) == 0) ||
                (hint.res_class != nullptr && strcasecmp(hint.res_class, kWineProgram) == 0);
    // Every one of them: the player's own windows, Wine's helper windows and
    // any number of windows without a title may lie above the main one.
    if (wine) {
      wine_windows_.emplace_back();
      wine_windows_.back().window = window;
      player = true;
    }
    if (player) XSelectInput(display_, window, PropertyChangeMask | StructureNotifyMask);
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return true;
  }

  // False when the window has no such property; `*gone` when it has gone.
  bool ReadProperty(Window window, Atom property, Known* known, bool* gone) {
    Atom type = None;
    int format = 0;
    unsigned long size = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, 0, kTextUnits, False, AnyPropertyType, &type,
                           &format, &size, &left, &data) != Success) {
      *gone = true;
      return false;
    }
    bool read = data != nullptr && format == 8;
    if (read && (type == utf8_string_ || type == XA_STRING)) {
      DecodeWindowText(type == XA_STRING ? WindowTextType::Latin1 : WindowTextType::Utf8,
                       std::string_view(reinterpret_cast<const char*>(data), size),
                       LocaleCodePageTables(), &known->ansi, &known->shown);
    } else if (read) {
      read = ReadEncoded(type, data, size, known);
    }
    if (data != nullptr) XFree(data);
    return read;
  }

  // Any other encoding, such as COMPOUND_TEXT, through Xlib's own conversion.
  bool ReadEncoded(Atom type, unsigned char* data, unsigned long size, Known* known) {
    XTextProperty property = {data, type, 8, size};
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) < Success) return false;
    if (count > 0) {
      DecodeWindowText(WindowTextType::Utf8, list[0], LocaleCodePageTables(), &known->ansi,
                       &known->shown);
    }
    XFreeStringList(list);
    return count > 0;
  }

  Display* display_ = nullptr;
  unsigned long taken_up_to_ = 0;  // the next request's number when events were last taken in
  Atom net_wm_name_ = None;
  Atom utf8_string_ = None;
  bool changed_ = true;
  Known class_window_;
  std::vector<Known> wine_windows_;
};

PosixWindowTree& Tree() {
  static PosixWindowTree tree;
  return tree;
}

// The window of the class "Winamp v1.x", kept from step to step.
class PosixClassWindow : public PlayerWindow {
 public:
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    *ansi = ShortText();
    *shown = ShownText();
    PosixWindowTree& tree = Tree();
    if (!tree.Ready()) return PlayerState::Unreachable;
    tree.WalkIfChanged();
    bool found = tree.class_window() != nullptr && tree.ReadName(*tree.class_window(), ansi, shown);
    if (!found && tree.class_window() != nullptr) {
      // Gone since the last walk: another window of the class may stand in.
      tree.Walk();
      found = tree.class_window() != nullptr && tree.ReadName(*tree.class_window(), ansi, shown);
    }
    if (tree.Lost()) {
      *ansi = ShortText();
      *shown = ShownText();
      return PlayerState::Unreachable;
    }
    return found ? PlayerState::Found : PlayerState::NotFound;
  }
};

// A player under Wine: of its windows, topmost first, the first whose text
// reduces to a title; where none does, the player is there without a title.
class PosixWineWindow : public PlayerWindow {
 public:
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    PosixWindowTree& tree = Tree();
    PlayerState state = PlayerState::Unreachable;
    if (tree.Ready()) {
      tree.WalkIfChanged();
      state = Choose(tree, ansi, shown);
      // A window gone since the last walk: walk once more.
      if (state == PlayerState::Unreachable) tree.Walk();
      if (state == PlayerState::Unreachable) state = Choose(tree, ansi, shown);
    }
    if (tree.Lost() || state == PlayerState::Unreachable) {
      *ansi = ShortText();
      *shown = ShownText();
      return tree.Lost() ? PlayerState::Unreachable : PlayerState::NotFound;
    }
    return state;
  }

  WindowPlayerName Name() const override { return kWinePlayerName; }

 private:
  // Unreachable here stands for a window that has gone.
  static PlayerState Choose(PosixWindowTree& tree, ShortText* ansi, ShownText* shown) {
    for (int i = 0; i < tree.wine_count(); ++i) {
      if (!tree.ReadName(tree.wine_window(i), ansi, shown)) return PlayerState::Unreachable;
      if (!NormaliseTitle(*ansi).empty()) return PlayerState::Found;
    }
    *ansi = ShortText();
    *shown = ShownText();
    return tree.wine_count() > 0 ? PlayerState::Found : PlayerState::NotFound;
  }
};

}  // namespace

PlayerWindow& PlatformPlayerWindow() {
  static PosixClassWindow window;
  return window;
}

PlayerWindow& PlatformWinePlayerWindow() {
  static PosixWineWindow window;
  return window;
}
