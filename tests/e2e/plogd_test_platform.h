// What the recorder's end-to-end tests do differently on each platform.
#ifndef PLOG_TESTS_E2E_PLOGD_TEST_PLATFORM_H_
#define PLOG_TESTS_E2E_PLOGD_TEST_PLATFORM_H_

#include <string>

// Gives this test process and the programs it starts a StopEvent namespace of
// their own where the platform allows, so that a recorder of another test
// executable, or the user's own, is never met. Linux: a network namespace
// (abstract socket names live in it), when running as root. Windows: every
// Wine prefix has its own wineserver already. False when not isolated.
bool IsolateStopEvents();

// The bytes for the stand-in player that show `latin1` as the window text:
// UTF-8 on X11, the ANSI code page (1252, for this text the same bytes) on
// Windows.
std::string PlayerTextBytes(const std::string& latin1);

#endif  // PLOG_TESTS_E2E_PLOGD_TEST_PLATFORM_H_
