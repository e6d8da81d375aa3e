// The MPRIS reader over a long run: LOOKS looks one after the other, each
// one a recorder step with PAUSE_US microseconds (default 0) between them in
// place of the second's wait (100,000 looks stand for about 28 hours of
// recording; a pause lets the players' changes come in between). Prints,
// after 1, 10, 100, ... looks and at the end, the heap in use (glibc's
// count), the resident memory, the mean wall time of a look (the pauses left
// out), its CPU time (theirs in) and the most bus calls a look made. Run by
// bench/mpris_long_run, which gives it a session bus and players.
//
//   mpris_look_loop LOOKS [PAUSE_US [PLAYER]]
#include <malloc.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "recorder/mpris_player_posix.h"

namespace {

long ResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

double CpuMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mpris_look_loop LOOKS [PAUSE_US [PLAYER]]\n");
    return 2;
  }
  const long looks = std::atol(argv[1]);
  const long pause_us = argc > 2 ? std::atol(argv[2]) : 0;
  MprisPlayer player(argc > 3 ? argv[3] : "");
  std::string title;
  long found = 0, changes = 0;
  int most_calls = 0;
  std::string last;
  std::chrono::steady_clock::duration looking{};
  const double cpu_start = CpuMicroseconds();
  std::printf("%10s %12s %12s %10s %10s %9s %8s  %s\n", "looks", "heap bytes", "resident KiB",
              "us a look", "CPU us", "calls max", "changes", "title");
  for (long done = 1, report = 1; done <= looks; ++done) {
    if (pause_us > 0) {
      timespec pause = {pause_us / 1000000, (pause_us % 1000000) * 1000};
      nanosleep(&pause, nullptr);
    }
    const auto start = std::chrono::steady_clock::now();
    if (player.Look(&title) == MprisFound::Player) ++found;
    looking += std::chrono::steady_clock::now() - start;
    if (title != last) ++changes;
    last = title;
    if (player.LastBusCalls() > most_calls) most_calls = player.LastBusCalls();
    if (done == report || done == looks) {
      double us =
          std::chrono::duration<double, std::micro>(looking).count() / static_cast<double>(done);
      double cpu_us = (CpuMicroseconds() - cpu_start) / static_cast<double>(done);
      std::printf("%10ld %12zu %12ld %10.1f %10.1f %9d %8ld  %s\n", done, mallinfo2().uordblks,
                  ResidentKib(), us, cpu_us, most_calls, changes, title.c_str());
      std::fflush(stdout);
      report *= 10;
    }
  }
  return found > 0 ? 0 : 1;
}
