/*
 * Works on the raw descriptors with system calls, so no stdio buffer stands between a caller and
 * the stream.
 */
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/standard_streams.h"

IoResult WriteAll(StandardStream stream, std::string_view bytes) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  IoResult result;
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    // The signal came before any byte was taken, so the same bytes are tried again.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      result.ok = false;
      // A write that returns 0 sets no errno, so ENOSPC is given.
      result.error_code = static_cast<uint32_t>(put < 0 ? errno : ENOSPC);
      return result;
    }
    bytes.remove_prefix(static_cast<size_t>(put));
    result.bytes += static_cast<size_t>(put);
  }
  return result;
}

bool StreamMayReach(StandardStream stream, const std::string& name) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  struct stat open_file, named;
  if (fstat(fd, &open_file) != 0 || !S_ISREG(open_file.st_mode)) return false;
  if (stat(name.c_str(), &named) != 0) return false;
  // Device and inode together identify a file, so another link or spelling of the name matches
  // too.
  return open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
