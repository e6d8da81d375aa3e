// stand_in_player.exe: a stand-in for the media player's main window on
// Windows (and under Wine, which needs an X display), for the recorder's tests.
//
//   stand_in_player.exe [--class NAME]
//
// Reads its standard input line by line (a line end of LF or CR LF):
//   - a line with text: the window of the class "Winamp v1.x" shows those
//     bytes (ANSI code page) as its text; the window is made if it is not there;
//   - an empty line: the window is destroyed, as when the player is closed.
// At the end of its input it ends with code 0. --class gives another class.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kShowLine = WM_APP + 1;

DWORD main_thread = 0;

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

}  // namespace

int main(int argc, char** argv) {
  const char* window_class = "Winamp v1.x";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--class") == 0) window_class = argv[i + 1];
  }
  WNDCLASSA description = {};
  description.lpfnWndProc = DefWindowProcA;
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpszClassName = window_class;
  RegisterClassA(&description);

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
    if (line->empty()) {
      if (window != nullptr) DestroyWindow(window);
      window = nullptr;
    } else if (window == nullptr) {
      window = CreateWindowA(window_class, line->c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 275, 116,
                             nullptr, nullptr, description.hInstance, nullptr);
      ShowWindow(window, SW_SHOWNOACTIVATE);
    } else {
      SetWindowTextA(window, line->c_str());
    }
    delete line;
  }
  if (window != nullptr) DestroyWindow(window);
  WaitForSingleObject(reader, INFINITE);
  return 0;
}
