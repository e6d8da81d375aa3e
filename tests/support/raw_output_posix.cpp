/*
 * Loops because write may take only part of the bytes; false can come after some have already gone
 * out.
 */
#include <unistd.h>

#include <cerrno>

#include "tests/support/raw_output.h"

bool WriteRaw(RawStream stream, std::string_view bytes) {
  int fd = stream == RawStream::Out ? 1 : 2;
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
