// stand_in_player.exe: a stand-in for the media player's main window on
// Windows (and under Wine, which needs an X display), for the recorder's tests.
//
//   stand_in_player.exe [--class NAME] [--utf8]
//
// Reads its standard input line by line (a line end of LF or CR LF):
//   - a line with text: the window of the class "Winamp v1.x" shows those
//     bytes (ANSI code page) as its text; the window is made if it is not there;
//   - an empty line: the window is destroyed, as when the player is closed.
//   - "!answers STATE POSITION LENGTH": from then on the window answers the
//     player's messages (WM_USER, lParam 104 and 105) with these: the state
//     (1 playing, 3 paused, 0 stopped), the position in ms, the length in s.
//     Until then it answers 1, -1, -1;
//   - "!hang": the window stops serving its messages, as a hung player does;
//     the text stays, and the program ends at the end of its input.
// At the end of its input it ends with code 0. --class gives another class.
// --utf8: the lines are UTF-8 and the window a Unicode one, which holds
// characters that the ANSI code page lacks.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kShowLine = WM_APP + 1;

DWORD main_thread = 0;
bool utf8 = false;

// What the window answers; set and read on the window's thread only.
LRESULT state = 1;
LRESULT position_ms = -1;
LRESULT length_s = -1;

LRESULT CALLBACK Answer(HWND window, UINT message, WPARAM which, LPARAM what) {
  if (message == WM_USER && what == 104 && which == 0) return state;
  if (message == WM_USER && what == 105 && which == 0) return position_ms;
  if (message == WM_USER && what == 105 && which == 1) return length_s;
  return utf8 ? DefWindowProcW(window, message, which, what)
              : DefWindowProcA(window, message, which, what);
}

// "!answers STATE POSITION LENGTH": true when `line` is one.
bool TakeAnswers(const std::string& line) {
  long values[3];
  if (std::sscanf(line.c_str(), "!answers %ld %ld %ld", &values[0], &values[1], &values[2]) != 3) {
    return false;
  }
  state = values[0];
  position_ms = values[1];
  length_s = values[2];
  return true;
}

// Reads the lines on its own thread, so that the window's thread can serve
// the window's messages meanwhile; each line goes over as a message.
DWORD WINAPI ReadLines(void*) {
  char buffer[4096];
  std::string line;
  while (std::fgets(buffer, sizeof(buffer), stdin) != nullptr) {
    line += buffer;
    if (line.back() != '\n') continue;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    PostThreadMessageA(main_thread, kShowLine, 0, reinterpret_cast<LPARAM>(new std::string(line)));
    line.clear();
  }
  PostThreadMessageA(main_thread, WM_QUIT, 0, 0);
  return 0;
}

std::wstring Wide(const std::string& text, UINT code_page) {
  std::wstring wide(text.size() + 1, L'\0');
  int length = MultiByteToWideChar(code_page, 0, text.c_str(), -1, wide.data(),
                                   static_cast<int>(wide.size()));
  wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
  return wide;
}

}  // namespace

int main(int argc, char** argv) {
  const char* window_class = "Winamp v1.x";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) window_class = argv[i + 1];
    if (std::strcmp(argv[i], "--utf8") == 0) utf8 = true;
  }
  const std::wstring wide_class = Wide(window_class, CP_ACP);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (utf8) {
    WNDCLASSW description = {};
    description.lpfnWndProc = Answer;
    description.hInstance = instance;
    description.lpszClassName = wide_class.c_str();
    RegisterClassW(&description);
  } else {
    WNDCLASSA description = {};
    description.lpfnWndProc = Answer;
    description.hInstance = instance;
    description.lpszClassName = window_class;
    RegisterClassA(&description);
  }

  main_thread = GetCurrentThreadId();
  MSG message;
  // The thread's message queue must exist before the reader posts to it.
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  HANDLE reader = CreateThread(nullptr, 0, ReadLines, nullptr, 0, nullptr);

  HWND window = nullptr;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd != nullptr || message.message != kShowLine) {
      DispatchMessageA(&message);
      continue;
    }
    std::string* line = reinterpret_cast<std::string*>(message.lParam);
    if (*line == "!hang") {
      delete line;
      break;
    }
    if (TakeAnswers(*line)) {
      delete line;
      continue;
    }
    if (line->empty()) {
      if (window != nullptr) DestroyWindow(window);
      window = nullptr;
    } else if (window == nullptr && utf8) {
      window = CreateWindowW(wide_class.c_str(), Wide(*line, CP_UTF8).c_str(), WS_OVERLAPPEDWINDOW,
                             0, 0, 275, 116, nullptr, nullptr, instance, nullptr);
      ShowWindow(window, SW_SHOWNOACTIVATE);
    } else if (window == nullptr) {
      window = CreateWindowA(window_class, line->c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 275, 116,
                             nullptr, nullptr, instance, nullptr);
      ShowWindow(window, SW_SHOWNOACTIVATE);
    } else if (utf8) {
      SetWindowTextW(window, Wide(*line, CP_UTF8).c_str());
    } else {
      SetWindowTextA(window, line->c_str());
    }
    delete line;
  }
  // After "!hang" the window's messages wait here, unserved, to the end.
  WaitForSingleObject(reader, INFINITE);
  if (window != nullptr) DestroyWindow(window);
  return 0;
}
