// The StopEvent, through which a later recorder, the stop command or a
// control event ends the running recorder; with the control handler that
// signals it and the sleep of the hand-over.
//
// Windows: the named auto-reset event "hnkvoir_ulf_uqhu_qa_tvbzusgpl"
// (OpenEventA, CreateEventA, SetEvent, WaitForSingleObject, CloseHandle), the
// console control handler (SetConsoleCtrlHandler) and Sleep.
//
// Linux: a UNIX datagram socket file, "plogd.sock" in the folder of
// recorder/stop_event_folder_posix.h, private to the user, so that every
// user has a recorder of their own and nobody else can take the name.
// Opening connects to it (refused while no recorder holds it, also when a
// killed recorder left the file behind), signalling sends the one signal
// byte, creating binds the name (replacing a file that nobody holds) and
// closing the bound socket removes the file. Only the signal byte from a
// sender of the recorder's own user id counts as a signal; any other datagram
// is read and ignored, and none of them holds a wait past its time-out.
// SIGINT, SIGTERM, SIGHUP and SIGQUIT stand in for the control events; they
// set a flag that the wait looks at, so no full queue can lose them.
#ifndef PLOG_RECORDER_STOP_EVENT_H_
#define PLOG_RECORDER_STOP_EVENT_H_

#include <cstdint>
#include <memory>
#include <string>

// A handle to the event as the platform knows it; the logic never looks inside.
struct EventHandle {
  intptr_t value = -1;
};

enum class CreateOutcome {
  Created,
  // An event of that name was there already: another recorder created it at
  // the same moment. The handle is valid and must be closed.
  AlreadyExists,
  Failed,
};

enum class WaitOutcome { Signalled, TimedOut };

// Why a Create failed, for the user: a line that names the socket's folder,
// its lock file or the socket file and the fault, and the system's code where
// it gave one (0: none).
struct CreateFailure {
  std::string text;
  uint32_t error_code = 0;
};

class StopEvent {
 public:
  virtual ~StopEvent() = default;

  // The event of a running recorder, for signalling. False when there is none.
  virtual bool Open(EventHandle* event) = 0;
  // The outcome is not looked at by anybody, so none is given.
  virtual void Signal(EventHandle event) = 0;
  // A new event, not signalled, reset by the wait that it releases.
  virtual CreateOutcome Create(EventHandle* event) = 0;
  // Why the last Create gave Failed; an empty text where the platform does
  // not say (Windows, whose recorder tells nothing).
  virtual CreateFailure LastCreateFailure() const { return {}; }
  // Waits up to `timeout_ms` for a signal; a signal is used up by the wait.
  // A wait that the system refuses (a handle that is no event, a fault of the
  // system's) still lasts `timeout_ms` and gives TimedOut, so that a lasting
  // fault cannot make a loop of waits a busy one.
  virtual WaitOutcome Wait(EventHandle event, int timeout_ms) = 0;
  virtual void Close(EventHandle event) = 0;

  // Until removed, every control event of the process signals `event`, which
  // must stay open till then, and counts as handled.
  virtual void InstallControlHandler(EventHandle event) = 0;
  virtual void RemoveControlHandler() = 0;

  virtual void Sleep(int milliseconds) = 0;
};

// The recorders' event: "hnkvoir_ulf_uqhu_qa_tvbzusgpl" on Windows,
// "plogd.sock" on Linux.
StopEvent& PlatformStopEvent();
// The same kind of event under another name (on Linux the socket file
// `name`.sock), so that tests of the platform event never meet a running
// recorder.
std::unique_ptr<StopEvent> PlatformStopEventNamed(const char* name);

#endif  // PLOG_RECORDER_STOP_EVENT_H_
