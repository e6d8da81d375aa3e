// ScopedDescriptor: the one owner of a Linux file descriptor, closed when it
// goes unless Release hands it on.
#ifndef PLOG_COMMON_SCOPED_DESCRIPTOR_POSIX_H_
#define PLOG_COMMON_SCOPED_DESCRIPTOR_POSIX_H_

#include <unistd.h>

#include <utility>

class ScopedDescriptor {
 public:
  ScopedDescriptor() = default;
  explicit ScopedDescriptor(int fd) : fd_(fd) {}
  ~ScopedDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  ScopedDescriptor(ScopedDescriptor&& other) noexcept : fd_(other.Release()) {}
  ScopedDescriptor& operator=(ScopedDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ScopedDescriptor(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;

  bool is_valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

#endif  // PLOG_COMMON_SCOPED_DESCRIPTOR_POSIX_H_
