#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "recorder/play_log_lock.h"

namespace {

class PosixPlayLogLock : public PlayLogLock {
 public:
  ~PosixPlayLogLock() override { Release(); }

  LogLock Take(const ShortText& path) override {
    if (fd_ >= 0) return LogLock::Held;
    // O_NONBLOCK: a FIFO named as the log is never waited on. A log that can
    // only be written is opened for writing, without O_APPEND's effects, as
    // nothing is written through this descriptor.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return LogLock::Unlocked;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      close(fd);
      return LogLock::Unlocked;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      const bool busy = errno == EWOULDBLOCK;
      close(fd);
      return busy ? LogLock::HeldByAnother : LogLock::Unlocked;
    }
    fd_ = fd;
    return LogLock::Held;
  }

  void Release() override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PlayLogLock> PlatformPlayLogLock() { return std::make_unique<PosixPlayLogLock>(); }
