#include "recorder/stop_event_folder_posix.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsRuntimeFolder(const char* runtime_folder) {
  return runtime_folder != nullptr && runtime_folder[0] == '/';
}

}  // namespace

std::string StopEventFolderName(const char* runtime_folder, const std::string& temp_root) {
  if (IsRuntimeFolder(runtime_folder)) return runtime_folder;
  return temp_root + "/plogd-" + std::to_string(getuid());
}

// lstat, not stat: a link to a folder of the user's is refused too, since
// another user may have made the link.
const char* FolderFault(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return "is missing";
  if (S_ISLNK(status.st_mode)) return "is a symbolic link";
  if (!S_ISDIR(status.st_mode)) return "is not a folder";
  if (status.st_uid != getuid()) return "belongs to another user";
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) return "lets other users in";
  return nullptr;
}

std::string StopEventFolder(const char* runtime_folder, const std::string& temp_root,
                            FolderUse use) {
  std::string folder = StopEventFolderName(runtime_folder, temp_root);
  // An existing fallback folder is checked like a new one: another user may
  // have made it first.
  if (use == FolderUse::Create && !IsRuntimeFolder(runtime_folder)) mkdir(folder.c_str(), 0700);
  return FolderFault(folder) == nullptr ? folder : std::string();
}
