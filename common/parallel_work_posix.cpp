#include <pthread.h>
#include <unistd.h>

#include <vector>

#include "common/parallel_work.h"

namespace {

struct Piece {
  const std::function<void(int)>* work;
  int index;
};

void* RunPiece(void* argument) {
  const Piece& piece = *static_cast<const Piece*>(argument);
  (*piece.work)(piece.index);
  return nullptr;
}

}  // namespace

int ProcessorCount() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(count) : 1;
}

void RunInParallel(int count, const std::function<void(int)>& work) {
  std::vector<Piece> pieces(static_cast<size_t>(count > 0 ? count : 0));
  std::vector<pthread_t> threads;
  std::vector<int> left;  // pieces without a thread
  for (int i = 1; i < count; ++i) {
    pieces[i] = {&work, i};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, RunPiece, &pieces[i]) == 0) {
      threads.push_back(thread);
    } else {
      left.push_back(i);
    }
  }
  // The first piece takes the calling thread, which would only wait.
  if (count > 0) work(0);
  for (int i : left) work(i);
  for (pthread_t thread : threads) pthread_join(thread, nullptr);
}
