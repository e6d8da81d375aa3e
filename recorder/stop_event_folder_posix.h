// The folder that holds the Linux stop socket: the user's runtime folder
// ($XDG_RUNTIME_DIR), or where that is unset, "plogd-<uid>" in the
// temporary folder, made by the recorder with mode 0700. Either is used only
// when it is a real folder (not a symbolic link) owned by the user with no
// access for anybody else, so that no other user can reach or replace the
// socket.
#ifndef PLOG_RECORDER_STOP_EVENT_FOLDER_POSIX_H_
#define PLOG_RECORDER_STOP_EVENT_FOLDER_POSIX_H_

#include <string>

enum class FolderUse {
  Find,    // the folder must be there already (stopping, handing over)
  Create,  // the fallback folder is made when missing (creating the event)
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
};

// `runtime_folder`: the value of XDG_RUNTIME_DIR, null when unset (an empty
// or relative value counts as unset). `temp_root`: "/tmp" but in tests.
SocketFolder StopEventFolder(const char* runtime_folder, const std::string& temp_root,
                             FolderUse use);

#endif  // PLOG_RECORDER_STOP_EVENT_FOLDER_POSIX_H_
