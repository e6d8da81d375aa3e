// Work shared among the processors: pieces of one job that run at the same
// time, each on a thread of its own (pthreads on Linux, CreateThread on
// Windows).
#ifndef PLOG_COMMON_PARALLEL_WORK_H_
#define PLOG_COMMON_PARALLEL_WORK_H_

#include <functional>
#include <memory>

// The processors the system offers, at least 1.
int ProcessorCount();

// Runs `work(0)` to `work(count - 1)` at the same time and returns when all
// are done. A piece whose thread cannot be started runs on the calling thread
// after the others have begun: the work is never lost and never fails. The
// pieces share nothing through this call; each must keep to its own data.
void RunInParallel(int count, const std::function<void(int)>& work);

// Pieces of work that run beside the calling thread: Start gives each of
// `work(0)` to `work(count - 1)` a thread of its own and returns at once;
// Join (or the end of the object) waits for them. The threads start in turn,
// and none after one that cannot be started: Start gives how many were, n,
// and `work(n)` to `work(count - 1)` are not run; the caller does that work
// itself.
class StartedWork {
 public:
  StartedWork();
  ~StartedWork();
  StartedWork(const StartedWork&) = delete;
  StartedWork& operator=(const StartedWork&) = delete;

  int Start(int count, std::function<void(int)> work);
  void Join();

 private:
  struct Threads;  // the platform's
  std::function<void(int)> work_;
  std::unique_ptr<Threads> threads_;
};

// A lock over data that threads share, with a wait for a change of it.
class WorkLock {
 public:
  WorkLock();
  ~WorkLock();
  WorkLock(const WorkLock&) = delete;
  WorkLock& operator=(const WorkLock&) = delete;

  void Lock();
  void Unlock();
  // Held: lets go while it waits for a WakeAll (or wakes early: check again).
  void Wait();
  void WakeAll();

 private:
  struct State;  // the platform's
  std::unique_ptr<State> state_;
};

#endif  // PLOG_COMMON_PARALLEL_WORK_H_
