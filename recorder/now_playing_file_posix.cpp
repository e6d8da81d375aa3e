#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/replacement_mode_posix.h"
#include "recorder/now_playing_file.h"

namespace {

// Writes all of `line`; false on a refused or short write.
bool WriteAll(int fd, std::string_view line) {
  while (!line.empty()) {
    ssize_t put = write(fd, line.data(), line.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    line.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

}  // namespace

bool ReplaceByRename(const ShortText& name, std::string_view line) {
  struct stat old;
  bool exists = lstat(name.c_str(), &old) == 0;
  // A device, a pipe or a link is written through, never replaced; so is a
  // file of several names, which would otherwise keep the old line under them.
  if (exists ? !S_ISREG(old.st_mode) || old.st_nlink > 1 : errno != ENOENT) return false;
  // A rename needs only the folder's permission: a file that may not be
  // written (read-only, or another user's) is left to the rewrite in place,
  // which is refused, as Windows refuses to replace a read-only file.
  if (exists && access(name.c_str(), W_OK) != 0) return false;
  char temporary[ShortText::kMaxLength + 8];
  std::snprintf(temporary, sizeof(temporary), "%s.XXXXXX", name.c_str());
  int fd = mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) return false;
  TakeReplacementMode(fd, exists ? &old : nullptr);
  bool written = WriteAll(fd, line);
  bool closed = close(fd) == 0;
  if (written && closed && rename(temporary, name.c_str()) == 0) return true;
  unlink(temporary);
  return false;
}
