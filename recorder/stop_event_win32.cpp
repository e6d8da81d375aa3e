#include <windows.h>

#include <string>

#include "recorder/stop_event.h"

namespace {

constexpr char kEventName[] = "hnkvoir_ulf_uqhu_qa_tvbzusgpl";

HANDLE ToHandle(EventHandle event) { return reinterpret_cast<HANDLE>(event.value); }

// Read by the control handler on the thread the system gives it; set before
// the handler is installed and left alone until it is removed.
HANDLE volatile control_event = nullptr;

BOOL WINAPI SignalOnControl(DWORD) {
  SetEvent(control_event);
  return TRUE;
}

class Win32StopEvent : public StopEvent {
 public:
  explicit Win32StopEvent(std::string name) : name_(std::move(name)) {}

  bool Open(EventHandle* event) override {
    HANDLE handle = OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE | STANDARD_RIGHTS_REQUIRED, FALSE,
                               name_.c_str());
    // OpenEventA returns NULL on failure, not INVALID_HANDLE_VALUE.
    if (handle == nullptr) return false;
    event->value = reinterpret_cast<intptr_t>(handle);
    return true;
  }

  void Signal(EventHandle event) override { SetEvent(ToHandle(event)); }

  CreateOutcome Create(EventHandle* event) override {
    SECURITY_ATTRIBUTES inheritable = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE handle = CreateEventA(&inheritable, FALSE, FALSE, name_.c_str());
    if (handle == nullptr) return CreateOutcome::Failed;
    event->value = reinterpret_cast<intptr_t>(handle);
    // The handle then belongs to the event that was there already.
    if (GetLastError() == ERROR_ALREADY_EXISTS) return CreateOutcome::AlreadyExists;
    return CreateOutcome::Created;
  }

  WaitOutcome Wait(EventHandle event, int timeout_ms) override {
    switch (WaitForSingleObject(ToHandle(event), static_cast<DWORD>(timeout_ms))) {
      case WAIT_OBJECT_0: return WaitOutcome::Signalled;
      case WAIT_TIMEOUT: return WaitOutcome::TimedOut;
      default:
        // A refused wait lasts its time-out all the same, so that a lasting
        // fault never turns the caller's loop into a busy one.
        ::Sleep(static_cast<DWORD>(timeout_ms));
        return WaitOutcome::TimedOut;
    }
  }

  void Close(EventHandle event) override { CloseHandle(ToHandle(event)); }

  void InstallControlHandler(EventHandle event) override {
    control_event = ToHandle(event);
    SetConsoleCtrlHandler(SignalOnControl, TRUE);
  }

  void RemoveControlHandler() override { SetConsoleCtrlHandler(SignalOnControl, FALSE); }

  void Sleep(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds)); }

 private:
  std::string name_;
};

}  // namespace

StopEvent& PlatformStopEvent() {
  static Win32StopEvent events(kEventName);
  return events;
}

std::unique_ptr<StopEvent> PlatformStopEventNamed(const char* name) {
  return std::make_unique<Win32StopEvent>(name);
}
