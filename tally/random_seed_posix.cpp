/*
 * Gives random bytes and a clock-based number through Linux and POSIX calls.
 */
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "tally/random_seed.h"

bool SystemRandomBytes(void* bytes, size_t size) {
  unsigned char* out = static_cast<unsigned char*>(bytes);
  while (size > 0) {
    ssize_t got = getrandom(out, size, 0);
    // A signal can interrupt the call before it gives bytes, and it may give fewer than asked, so
    // the loop carries on from where it stopped.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

uint64_t ClockAndProcessId() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec) +
         (static_cast<uint64_t>(getpid()) << 40);
}
