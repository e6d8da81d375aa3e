// The mode of a file made beside a name to be renamed over it (the
// now-playing file, an export): mkostemp makes it for its owner alone.
#ifndef PLOG_COMMON_REPLACEMENT_MODE_POSIX_H_
#define PLOG_COMMON_REPLACEMENT_MODE_POSIX_H_

#include <sys/stat.h>

// Gives the open file `fd` the mode of the file `replaced` it takes the place
// of, and its owner and group where this user may (the superuser, or a user
// in the old file's group for the group); with no `replaced`, the mode any
// new file gets: 0666 less the umask.
void TakeReplacementMode(int fd, const struct stat* replaced);

#endif  // PLOG_COMMON_REPLACEMENT_MODE_POSIX_H_
