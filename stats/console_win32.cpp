#include <windows.h>

#include "stats/console.h"

namespace {

// Runs on a thread of the system's choosing: it touches nothing of the run.
BOOL WINAPI AcceptEvent(DWORD) { return TRUE; }

}  // namespace

void AcceptConsoleControlEvents() { SetConsoleCtrlHandler(AcceptEvent, TRUE); }
