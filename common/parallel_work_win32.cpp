/*
 * Runs one function on several Windows threads, each call with its own index, and builds a lock
 * with waiting from a critical section and a condition variable. Start hands each thread a pointer
 * to its Piece, and Join, also called by the destructor and by the next Start, waits for them all
 * before the pieces go.
 */
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/parallel_work.h"
#include "common/scoped_handle_win32.h"

namespace {

struct Piece {
  const std::function<void(int)>* work;
  int index;
};

DWORD WINAPI RunPiece(LPVOID argument) {
  const Piece& piece = *static_cast<const Piece*>(argument);
  (*piece.work)(piece.index);
  return 0;
}

}  // namespace

int ProcessorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

struct StartedWork::Threads {
  std::vector<Piece> pieces;
  std::vector<ScopedHandle> running;
};

StartedWork::StartedWork() = default;
StartedWork::~StartedWork() { Join(); }

int StartedWork::Start(int count, std::function<void(int)> work) {
  Join();
  work_ = std::move(work);
  threads_ = std::make_unique<Threads>();
  // A count of zero or less gives no pieces, and the loop below then starts nothing. The vector
  // never grows after this, which keeps the pointers given to threads valid.
  threads_->pieces.resize(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    threads_->pieces[i] = {&work_, i};
    // CreateThread gives NULL, not INVALID_HANDLE_VALUE, when it fails.
    HANDLE thread = CreateThread(nullptr, 0, RunPiece, &threads_->pieces[i], 0, nullptr);
    // Stops at the first refusal, so the threads started hold the indexes from 0 up to the
    // returned number, without gaps.
    if (thread == nullptr) break;
    threads_->running.emplace_back(thread);
  }
  return static_cast<int>(threads_->running.size());
}

void StartedWork::Join() {
  if (!threads_) return;
  for (const ScopedHandle& thread : threads_->running) {
    // Waiting on one handle at a time avoids the limit of 64 handles that WaitForMultipleObjects
    // has.
    WaitForSingleObject(thread.get(), INFINITE);
  }
  threads_.reset();
}

struct WorkLock::State {
  CRITICAL_SECTION section;
  CONDITION_VARIABLE changed;
};

WorkLock::WorkLock() : state_(std::make_unique<State>()) {
  InitializeCriticalSection(&state_->section);
  InitializeConditionVariable(&state_->changed);
}
// A Windows condition variable needs no destroying; only the section does.
WorkLock::~WorkLock() { DeleteCriticalSection(&state_->section); }
void WorkLock::Lock() { EnterCriticalSection(&state_->section); }
void WorkLock::Unlock() { LeaveCriticalSection(&state_->section); }
// Gives up the section while asleep and holds it again on return.
void WorkLock::Wait() { SleepConditionVariableCS(&state_->changed, &state_->section, INFINITE); }
void WorkLock::WakeAll() { WakeAllConditionVariable(&state_->changed); }
