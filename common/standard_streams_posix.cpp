#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "common/standard_streams.h"

bool WriteAll(StandardStream stream, std::string_view bytes) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
