// What the recorder's end-to-end tests do differently on each platform.
#ifndef PLOG_TESTS_E2E_PLOGD_TEST_PLATFORM_H_
#define PLOG_TESTS_E2E_PLOGD_TEST_PLATFORM_H_

#include <string>

// Gives this test process and the programs it starts a StopEvent of their
// own, so that a recorder of another test executable, or the user's own, is
// never met, and checks that this worked. Linux: XDG_RUNTIME_DIR points at a
// new private folder, where the stop socket is not yet, and no session bus
// is named, so that no player of the user's is seen through MPRIS. Windows:
// the tests run under Wine, whose prefix has a wineserver of its own, and no
// recorder holds the event there yet. Empty when isolated; otherwise why not, for the
// tests to skip with. Isolates once per process; later calls give the same.
std::string IsolateStopEvents();

// The bytes for the stand-in player that show `latin1` as the window text:
// UTF-8 on X11, the ANSI code page (1252, for this text the same bytes) on
// Windows.
std::string PlayerTextBytes(const std::string& latin1);

// How many kills the listen log's crash loop with the window source makes:
// on Linux the MPRIS crash loop kills the recorder 200 times more, so a few
// here do; under Wine this loop is the only one.
int ListenLogKills();

#endif  // PLOG_TESTS_E2E_PLOGD_TEST_PLATFORM_H_
