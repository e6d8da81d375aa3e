// The floor of a recorder's CPU: a process that does nothing but wake once a
// second, as a recorder that had nothing to look at would. Runs until it is
// ended. Run by bench/recorder_hour_cost.
#include <time.h>

int main() {
  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    ++next.tv_sec;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
}
