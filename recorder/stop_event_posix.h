// The Linux stop event with the places its folder is looked for in given
// (stop_event_folder_posix.h), so that tests reach the runtime folder and
// home fallback without touching the user's own.
#ifndef PLOG_RECORDER_STOP_EVENT_POSIX_H_
#define PLOG_RECORDER_STOP_EVENT_POSIX_H_

#include <memory>
#include <string>

#include "recorder/stop_event.h"

// The socket file `name`.sock; while XDG_RUNTIME_DIR is unset, looked for in
// `user_runtime_root`/<uid>, then in `home`/.plogd.
std::unique_ptr<StopEvent> PosixStopEventIn(const char* name, const std::string& user_runtime_root,
                                            const std::string& home);

#endif  // PLOG_RECORDER_STOP_EVENT_POSIX_H_
