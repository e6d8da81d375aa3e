#include "common/parallel_work.h"

void RunInParallel(int count, const std::function<void(int)>& work) {
  if (count <= 0) return;
  // The first piece takes the calling thread, which would only wait.
  StartedWork others;
  const int started = others.Start(count - 1, [&work](int i) { work(i + 1); });
  work(0);
  for (int i = started + 1; i < count; ++i) work(i);
  others.Join();
}
