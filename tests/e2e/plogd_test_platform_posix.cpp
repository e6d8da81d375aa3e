#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/e2e/plogd_test_platform.h"
#include "tests/support/latin1_to_utf8.h"
#include "tests/support/program_run.h"

namespace {

std::string MakePrivateRuntimeFolder() {
  std::string folder = MakeTempFolder();
  if (folder.empty()) return "no temporary folder could be made for the stop socket";
  if (chmod(folder.c_str(), 0700) != 0) return "the runtime folder " + folder + " stays open";
  std::string socket_path = JoinPath(folder, "plogd.sock");
  if (socket_path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    return "the stop socket's path is too long: " + socket_path;
  }
  if (setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) != 0) return "XDG_RUNTIME_DIR cannot be set";
  // Nor the user's session bus: a player playing there would be recorded.
  // The bus is then the folder's, which has none.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // What the recorders will see: the folder ours alone, and no recorder in it.
  struct stat status;
  const char* seen = std::getenv("XDG_RUNTIME_DIR");
  if (seen == nullptr || seen != folder || lstat(folder.c_str(), &status) != 0 ||
      !S_ISDIR(status.st_mode) || status.st_uid != getuid() ||
      (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return "the runtime folder " + folder + " is not private to this user";
  }
  if (access(socket_path.c_str(), F_OK) == 0) return "a stop socket is there already";
  return std::string();
}

}  // namespace

std::string IsolateStopEvents() {
  static const std::string why_not = MakePrivateRuntimeFolder();
  return why_not;
}

std::string PlayerTextBytes(const std::string& latin1) { return Latin1ToUtf8(latin1); }

int ListenLogKills() { return 50; }
