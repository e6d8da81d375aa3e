#include "recorder/stop_event_folder_posix.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMissing[] = "is missing";

bool IsRuntimeFolder(const char* runtime_folder) {
  return runtime_folder != nullptr && runtime_folder[0] == '/';
}

// lstat, not stat: a link to a folder of the user's is refused too, since
// another user may have made the link.
const char* FolderFault(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return kMissing;
  if (S_ISLNK(status.st_mode)) return "is a symbolic link";
  if (!S_ISDIR(status.st_mode)) return "is not a folder";
  if (status.st_uid != getuid()) return "belongs to another user";
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) return "lets other users in";
  return nullptr;
}

}  // namespace

SocketFolder StopEventFolder(const char* runtime_folder, const std::string& temp_root,
                             FolderUse use) {
  SocketFolder folder;
  folder.path = IsRuntimeFolder(runtime_folder) ? std::string(runtime_folder)
                                                : temp_root + "/plogd-" + std::to_string(getuid());
  int make_error = 0;
  // An existing fallback folder is checked like a new one: another user may
  // have made it first.
  if (use == FolderUse::Create && !IsRuntimeFolder(runtime_folder) &&
      mkdir(folder.path.c_str(), 0700) != 0 && errno != EEXIST) {
    make_error = errno;
  }
  folder.fault = FolderFault(folder.path);
  if (folder.fault == kMissing) folder.make_error = make_error;
  return folder;
}
