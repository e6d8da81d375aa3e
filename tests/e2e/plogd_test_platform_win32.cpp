/*
 * Reports why the recorder tests must be skipped, unless they run under Wine with no recorder's
 * event there yet.
 */
#include <windows.h>

#include "tests/e2e/plogd_test_platform.h"

namespace {

std::string CheckWinePrefix() {
  // Wine's ntdll alone exports this.
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) {
    return "not under Wine: a recorder of this Windows session would be met";
  }
  HANDLE running = OpenEventA(SYNCHRONIZE, FALSE, "hnkvoir_ulf_uqhu_qa_tvbzusgpl");
  if (running != nullptr) {
    // A handle left open would keep the event alive after its recorder ended.
    CloseHandle(running);
    return "a recorder runs in this Wine prefix already";
  }
  return std::string();
}

}  // namespace

std::string IsolateStopEvents() {
  // Checked only once, since a later check could meet a recorder the tests started themselves.
  static const std::string why_not = CheckWinePrefix();
  return why_not;
}

std::string PlayerTextBytes(const std::string& latin1) { return latin1; }

int ListenLogKills() { return 200; }
