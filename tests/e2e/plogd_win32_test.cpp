// What only the Windows recorder does: it has no console, and tells what
// keeps it from its work on the debug output, read here as its debugger.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/plogd_test_support.h"

namespace {

// A recorder run as a process that a thread of the test debugs, so that the
// lines it gives OutputDebugStringA are seen. Stop ends it with /U; so does
// the end of the object.
class DebuggedRecorder {
 public:
  explicit DebuggedRecorder(const std::vector<std::string>& arguments) {
    std::string command = "\"" + ProgramPath("plogd") + "\"";
    for (const std::string& word : arguments) command += " \"" + word + "\"";
    thread_ = std::thread([this, command] { Debug(command); });
  }
  ~DebuggedRecorder() { Stop(); }
  DebuggedRecorder(const DebuggedRecorder&) = delete;
  DebuggedRecorder& operator=(const DebuggedRecorder&) = delete;

  // Stops the recorder and gives the lines it told.
  std::vector<std::string> Stop() {
    if (thread_.joinable()) {
      RunProgram("plogd", {"/U"});
      thread_.join();
    }
    return lines_;
  }

 private:
  // Only the debugging thread may wait for the debug events of its process.
  void Debug(std::string command) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                        nullptr, nullptr, &startup, &process)) {
      ADD_FAILURE() << "the recorder did not start: " << GetLastError();
      return;
    }
    CloseHandle(process.hThread);
    for (bool ended = false; !ended;) {
      DEBUG_EVENT event;
      if (!WaitForDebugEvent(&event, 60000)) {
        ADD_FAILURE() << "the recorder did not end";
        TerminateProcess(process.hProcess, 1);
        break;
      }
      DWORD go_on = DBG_CONTINUE;
      switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT: Keep(process.hProcess, event.u.DebugString); break;
        case CREATE_PROCESS_DEBUG_EVENT: CloseHandle(event.u.CreateProcessInfo.hFile); break;
        case LOAD_DLL_DEBUG_EVENT: CloseHandle(event.u.LoadDll.hFile); break;
        case EXCEPTION_DEBUG_EVENT:
          // The break of the start is the debugger's; any other is the program's own.
          if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
            go_on = DBG_EXCEPTION_NOT_HANDLED;
          }
          break;
        case EXIT_PROCESS_DEBUG_EVENT: ended = true; break;
      }
      ContinueDebugEvent(event.dwProcessId, event.dwThreadId, go_on);
    }
    CloseHandle(process.hProcess);
  }

  void Keep(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    std::string text(info.nDebugStringLength, '\0');
    SIZE_T got = 0;
    if (info.fUnicode ||
        !ReadProcessMemory(process, info.lpDebugStringData, text.data(), text.size(), &got)) {
      return;
    }
    text.resize(got);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    lines_.push_back(text);
  }

  std::thread thread_;
  std::vector<std::string> lines_;
};

// The lines of `lines` that begin with `start`.
std::vector<std::string> Beginning(const std::vector<std::string>& lines,
                                   const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind(start, 0) == 0) found.push_back(line);
  }
  return found;
}

// Whether the file `path` opens for writing now.
bool Writable(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// Sets or clears the Linux append-only flag of `path` (chattr +a, -a) where
// the tests run under Wine, which starts a Linux program as it would a Windows
// one; true once the file is as asked. Setting the flag needs root and a file
// system that keeps it (ext4, not tmpfs).
bool MarkAppendOnly(const std::string& path, bool append_only) {
  using UnixName = char*(CDECL*)(const WCHAR*);
  auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (unix_name == nullptr) return false;  // not Wine
  std::wstring wide(path.begin(), path.end());
  char* name = unix_name(wide.c_str());
  if (name == nullptr) return false;
  std::string command =
      std::string("Z:\\usr\\bin\\chattr ") + (append_only ? "+a" : "-a") + " \"" + name + "\"";
  HeapFree(GetProcessHeap(), 0, name);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Wine gives no exit code of a Linux program: the file tells.
  return Await([&] { return Writable(path) != append_only; }, 5000);
}

class PlogdWin32Test : public PlogdWindowTest {};

// A play log that takes no record, held by a program that shares no writing
// or append-only on Linux (Wine opens a file for appending without O_APPEND,
// which such a file refuses): the recorder tells it once, with the system's
// reason, and tells again once the log takes records again.
TEST_F(PlogdWin32Test, APlayLogThatTakesNoRecordIsTold) {
  const std::string log = File("play.log");
  const std::string earlier = std::string("\xCA\x73\x8A\x28\x03") + "abc";
  HANDLE holder = INVALID_HANDLE_VALUE;
  struct Case {
    const char* name;
    std::function<bool()> refuse;  // false: not to be had here
    std::function<void()> admit;
  };
  const Case kCases[] = {
      {"held without write sharing",
       [&] {
         holder = CreateFileA(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
         return holder != INVALID_HANDLE_VALUE;
       },
       [&] { CloseHandle(holder); }},
      {"append-only", [&] { return MarkAppendOnly(log, true); },
       [&] { ASSERT_TRUE(MarkAppendOnly(log, false)); }},
  };
  StandInPlayer player;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteWholeFile(log, earlier));
    if (!c.refuse()) {
      std::cout << "skipped: " << c.name << " is not to be had here\n";
      continue;
    }
    player.Show("1. One - Winamp");
    DebuggedRecorder recorder({np_, "<", ">", "idle", log});
    EXPECT_SHOWN(np_, "<One>\r\n");
    player.Show("2. Two - Winamp");
    EXPECT_SHOWN(np_, "<Two>\r\n");
    EXPECT_EQ(ReadWholeFile(log), earlier);
    c.admit();
    player.Show("3. Three - Winamp");
    EXPECT_TRUE(AwaitTitles(log, {"abc", "Three"}));
    const std::vector<std::string> lines = recorder.Stop();

    const std::string refused = "plogd: cannot append to the play log " + log + ": ";
    const std::vector<std::string> told = Beginning(lines, refused);
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(lines);
    EXPECT_GT(told[0].size(), refused.size() + 1) << "the system's reason follows";
    EXPECT_EQ(told[0].back(), '\n');
    EXPECT_EQ(Beginning(lines, "plogd: the play log " + log + " is appended to again\n").size(), 1u)
        << testing::PrintToString(lines);
  }
}

}  // namespace
