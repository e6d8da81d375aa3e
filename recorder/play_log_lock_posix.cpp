#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <utility>

#include "common/scoped_descriptor_posix.h"
#include "recorder/play_log_lock.h"

namespace {

class PosixPlayLogLock : public PlayLogLock {
 public:
  LogLock Take(const ShortText& path) override {
    if (held_.is_valid()) return LogLock::Held;
    // O_NONBLOCK: a FIFO named as the log is never waited on. A log that can
    // only be written is opened for writing: nothing is written through this
    // descriptor.
    ScopedDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.is_valid() && errno == EACCES) {
      fd = ScopedDescriptor(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    }
    struct stat status;
    if (!fd.is_valid() || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return LogLock::Unlocked;
    }
    while (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      return errno == EWOULDBLOCK ? LogLock::HeldByAnother : LogLock::Unlocked;
    }
    held_ = std::move(fd);
    return LogLock::Held;
  }

  void Release() override { held_ = ScopedDescriptor(); }

 private:
  ScopedDescriptor held_;
};

}  // namespace

std::unique_ptr<PlayLogLock> PlatformPlayLogLock() { return std::make_unique<PosixPlayLogLock>(); }
