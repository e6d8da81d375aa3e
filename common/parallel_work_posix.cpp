/*
 * Runs one function on several pthreads, each call with its own index, and puts a mutex and
 * condition variable behind one lock class. Start stores the function and one Piece per thread,
 * RunPiece calls the function through its Piece, and Join waits for the threads before freeing the
 * pieces they read.
 */
#include <pthread.h>
#include <unistd.h>

#include <memory>
#include <utility>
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

struct StartedWork::Threads {
  std::vector<Piece> pieces;
  std::vector<pthread_t> running;
};

StartedWork::StartedWork() = default;
StartedWork::~StartedWork() { Join(); }

int StartedWork::Start(int count, std::function<void(int)> work) {
  // Earlier threads call through work_, so they must end before it is replaced.
  Join();
  work_ = std::move(work);
  threads_ = std::make_unique<Threads>();
  // Sized in full before the first thread starts: growing the vector later would move pieces that
  // running threads point to.
  threads_->pieces.resize(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    threads_->pieces[i] = {&work_, i};
    pthread_t thread;
    // With count 4 and the third thread refused, indexes 0 and 1 run and 2 is returned; nothing
    // here runs indexes 2 and 3.
    if (pthread_create(&thread, nullptr, RunPiece, &threads_->pieces[i]) != 0) break;
    threads_->running.push_back(thread);
  }
  return static_cast<int>(threads_->running.size());
}

void StartedWork::Join() {
  if (!threads_) return;
  for (pthread_t thread : threads_->running) pthread_join(thread, nullptr);
  threads_.reset();
}

struct WorkLock::State {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
};

WorkLock::WorkLock() : state_(std::make_unique<State>()) {}
WorkLock::~WorkLock() {
  pthread_cond_destroy(&state_->changed);
  pthread_mutex_destroy(&state_->mutex);
}
void WorkLock::Lock() { pthread_mutex_lock(&state_->mutex); }
void WorkLock::Unlock() { pthread_mutex_unlock(&state_->mutex); }
// The caller holds the lock; a wait may end without a wake, so the awaited condition is tested
// again in a loop.
void WorkLock::Wait() { pthread_cond_wait(&state_->changed, &state_->mutex); }
void WorkLock::WakeAll() { pthread_cond_broadcast(&state_->changed); }
