// Work shared among the processors: pieces of one job that run at the same
// time, each on a thread of its own (pthreads on Linux, CreateThread on
// Windows).
#ifndef PLOG_COMMON_PARALLEL_WORK_H_
#define PLOG_COMMON_PARALLEL_WORK_H_

#include <functional>

// The processors the system offers, at least 1.
int ProcessorCount();

// Runs `work(0)` to `work(count - 1)` at the same time and returns when all
// are done. A piece whose thread cannot be started runs on the calling thread
// after the others have begun: the work is never lost and never fails. The
// pieces share nothing through this call; each must keep to its own data.
void RunInParallel(int count, const std::function<void(int)>& work);

#endif  // PLOG_COMMON_PARALLEL_WORK_H_
