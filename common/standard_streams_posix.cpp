#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "common/standard_streams.h"

IoResult WriteAll(StandardStream stream, std::string_view bytes) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  IoResult result;
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      result.ok = false;
      result.error_code = static_cast<uint32_t>(put < 0 ? errno : ENOSPC);
      return result;
    }
    bytes.remove_prefix(static_cast<size_t>(put));
    result.bytes += static_cast<size_t>(put);
  }
  return result;
}

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
