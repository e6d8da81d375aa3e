#include "common/parallel_work.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ParallelWorkTest, RunInParallelRunsEachPieceOnceAndWaitsForAll) {
  for (int count : {0, 1, 2, 7}) {
    SCOPED_TRACE(count);
    // Each piece writes only its own place.
    std::vector<int> runs(static_cast<size_t>(count), 0);
    RunInParallel(count, [&runs](int piece) { ++runs[static_cast<size_t>(piece)]; });
    EXPECT_EQ(runs, std::vector<int>(static_cast<size_t>(count), 1));
  }
}

// Started pieces run beside the caller, each once, and hand their results
// over through the lock: each waits for the caller's word, which it can give
// only once Start has returned.
TEST(ParallelWorkTest, StartedPiecesRunBesideTheCaller) {
  constexpr int kPieces = 4;
  WorkLock lock;
  bool go = false;
  std::vector<int> runs(kPieces, 0);
  int done = 0;
  StartedWork work;
  const int started = work.Start(kPieces, [&](int piece) {
    lock.Lock();
    while (!go) lock.Wait();
    ++runs[piece];
    ++done;
    lock.WakeAll();
    lock.Unlock();
  });
  ASSERT_EQ(started, kPieces);
  lock.Lock();
  go = true;
  lock.WakeAll();
  while (done < started) lock.Wait();
  lock.Unlock();
  work.Join();
  EXPECT_EQ(runs, std::vector<int>(kPieces, 1));
  // Started again after a Join, the object runs the new work.
  int again = 0;
  EXPECT_EQ(work.Start(1, [&](int piece) { again = piece + 10; }), 1);
  work.Join();
  EXPECT_EQ(again, 10);
}

}  // namespace
