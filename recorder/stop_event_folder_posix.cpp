#include "recorder/stop_event_folder_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr char kMissing[] = "is missing";

bool IsAbsolute(const char* folder) { return folder != nullptr && folder[0] == '/'; }

// O_NOFOLLOW, not a followed name: a link to a folder of the user's is
// refused too, since another user may have made the link. `*handle` holds the
// folder where it may hold the socket.
const char* FolderFault(const std::string& path, ScopedDescriptor* handle) {
  ScopedDescriptor opened(open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat status;
  if (!opened.is_valid() || fstat(opened.get(), &status) != 0) return kMissing;
  if (S_ISLNK(status.st_mode)) return "is a symbolic link";
  if (!S_ISDIR(status.st_mode)) return "is not a folder";
  if (status.st_uid != getuid()) return "belongs to another user";
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) return "lets other users in";
  *handle = std::move(opened);
  return nullptr;
}

}  // namespace

SocketFolder StopEventFolder(const FolderPlaces& places, FolderUse use) {
  SocketFolder folder;
  if (IsAbsolute(places.runtime_folder)) {
    folder.path = places.runtime_folder;
    folder.fault = FolderFault(folder.path, &folder.handle);
    return folder;
  }
  // Only a runtime folder that is the user's counts; any other is passed by,
  // not refused, since the home's folder is the user's alone.
  const std::string user_runtime = places.user_runtime_root + "/" + std::to_string(getuid());
  if (FolderFault(user_runtime, &folder.handle) == nullptr) {
    folder.path = user_runtime;
    return folder;
  }
  if (places.home.empty()) {
    folder.path = "~/.plogd";
    folder.fault = kMissing;
    return folder;
  }
  folder.path = places.home + "/.plogd";
  int make_error = 0;
  // An existing fallback folder is checked like a new one: it may have been
  // made by hand, open to others.
  if (use == FolderUse::Create && mkdir(folder.path.c_str(), 0700) != 0 && errno != EEXIST) {
    make_error = errno;
  }
  folder.fault = FolderFault(folder.path, &folder.handle);
  if (folder.fault == kMissing) folder.make_error = make_error;
  return folder;
}

std::string UserHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      IsAbsolute(found->pw_dir)) {
    return found->pw_dir;
  }
  const char* home = std::getenv("HOME");
  return IsAbsolute(home) ? home : "";
}
