#include "common/replacement_mode_posix.h"

#include <unistd.h>

void TakeReplacementMode(int fd, const struct stat* replaced) {
  if (replaced != nullptr) {
    // Refused for a user who may not give the file away; it is theirs then.
    [[maybe_unused]] int given = fchown(fd, replaced->st_uid, replaced->st_gid);
    fchmod(fd, replaced->st_mode & 07777);
    return;
  }
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}
