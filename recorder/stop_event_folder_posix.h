// The folder that holds the Linux stop socket, found the same way by every
// start of a user's recorder whatever its environment (a service, cron, su,
// ssh): $XDG_RUNTIME_DIR where it is set; otherwise the user's runtime
// folder "/run/user/<uid>" where the system made one for the user; otherwise
// ".plogd" in the user's home, made by the recorder with mode 0700. No other
// user can make a folder in the home first, as one could in a shared
// temporary folder. Each is used only when it is a real folder (not a
// symbolic link) owned by the user with no access for anybody else, so that
// no other user can reach or replace the socket. The folder is opened in the
// same look, so that names are made in it through the handle whatever the
// length of its path, and in the very folder that was looked at.
#ifndef PLOG_RECORDER_STOP_EVENT_FOLDER_POSIX_H_
#define PLOG_RECORDER_STOP_EVENT_FOLDER_POSIX_H_

#include <string>

#include "common/scoped_descriptor_posix.h"

enum class FolderUse {
  Find,    // the folder must be there already (stopping, handing over)
  Create,  // the fallback folder is made when missing (creating the event)
};

// Where StopEventFolder looks.
struct FolderPlaces {
  // The value of XDG_RUNTIME_DIR, null when unset (an empty or relative value
  // counts as unset).
  const char* runtime_folder = nullptr;
  // The folder of the users' runtime folders: "/run/user" but in tests.
  std::string user_runtime_root = "/run/user";
  // The user's home; empty when the user has none.
  std::string home;
};

// The folder that StopEventFolder looked at and what it found, in one look,
// so that what the user is told is what refused the folder.
struct SocketFolder {
  std::string path;  // safe or not, for telling the user
  // Why it may not hold the socket, as the end of a sentence that begins with
  // its name ("is missing", "lets other users in"); null when it may.
  const char* fault = nullptr;
  // Not 0: the fallback folder is missing because making it failed, with
  // this code of the system's.
  int make_error = 0;
  // The folder opened with O_PATH, when it may hold the socket.
  ScopedDescriptor handle;
};

SocketFolder StopEventFolder(const FolderPlaces& places, FolderUse use);

// The user's home as the password database gives it, else $HOME; empty when
// neither does.
std::string UserHome();

#endif  // PLOG_RECORDER_STOP_EVENT_FOLDER_POSIX_H_
