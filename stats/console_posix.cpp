/*
 * Ignores the keyboard's interrupt and quit signals for the whole process.
 */
#include <signal.h>

#include "stats/console.h"

void AcceptConsoleControlEvents() {
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
}
