// PlayLogLock: keeps two recorders from appending to one play log, whoever
// started them and whatever their environment, since each would append every
// play once more. The lock goes with the file, not its name: a link or
// another path to the same log meets it too. It is held from the first time
// it is taken until Release or the end of the process, a killed process
// included, so that no lock outlives its recorder.
//
// Linux: flock on a descriptor of the log, kept open. Windows: a named mutex
// "Global\plogd-play-log-<volume>-<index>" made from the log's identity
// (GetFileInformationByHandle), kept open.
#ifndef PLOG_RECORDER_PLAY_LOG_LOCK_H_
#define PLOG_RECORDER_PLAY_LOG_LOCK_H_

#include <memory>

#include "common/short_text.h"

enum class LogLock {
  Held,           // this object holds the lock on the log
  HeldByAnother,  // another recorder holds it
  // The log is not there yet, or is no file that can be locked (a device):
  // nothing to hold yet; the caller tries again before it appends.
  Unlocked,
};

class PlayLogLock {
 public:
  virtual ~PlayLogLock() = default;

  // Takes the lock on the play log at `path`; Held at once while this object
  // holds it already.
  virtual LogLock Take(const ShortText& path) = 0;
  virtual void Release() = 0;
};

std::unique_ptr<PlayLogLock> PlatformPlayLogLock();

#endif  // PLOG_RECORDER_PLAY_LOG_LOCK_H_
