#include "recorder/stop_event_folder_posix.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat, not stat: a link to a folder of the user's is refused too, since
// another user may have made the link.
bool IsPrivateFolder(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
         (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

std::string StopEventFolder(const char* runtime_folder, const std::string& temp_root,
                            FolderUse use) {
  if (runtime_folder != nullptr && runtime_folder[0] == '/') {
    return IsPrivateFolder(runtime_folder) ? runtime_folder : std::string();
  }
  std::string folder = temp_root + "/plogd-" + std::to_string(getuid());
  // An existing folder of that name is checked like a new one: another user
  // may have made it first.
  if (use == FolderUse::Create) mkdir(folder.c_str(), 0700);
  return IsPrivateFolder(folder) ? folder : std::string();
}
