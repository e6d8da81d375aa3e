// A session bus of the test's own, for the tests of the MPRIS source: a
// dbus-daemon --session that this object starts and ends, listening at "bus"
// in a new private folder that also serves as the test's XDG_RUNTIME_DIR (so
// that a recorder started meanwhile has a stop socket of its own). While it
// lives, this process and the programs it starts find the bus through
// DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR; their earlier values come back
// at its end.
#ifndef PLOG_TESTS_SUPPORT_PRIVATE_SESSION_BUS_POSIX_H_
#define PLOG_TESTS_SUPPORT_PRIVATE_SESSION_BUS_POSIX_H_

#include <memory>
#include <optional>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scoped_variable.h"

// Who may connect besides this user's programs.
enum class BusGuests {
  None,
  // Also clients that cannot prove their user (ANONYMOUS): a player run in a
  // user namespace of its own, as VLC must be, which refuses to run as root.
  Anonymous,
};

class PrivateSessionBus {
 public:
  explicit PrivateSessionBus(BusGuests guests = BusGuests::None);
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // False when the daemon did not start or does not answer.
  bool running() const { return running_; }
  // The XDG_RUNTIME_DIR of the test.
  const std::string& folder() const { return folder_; }
  // Ends the daemon now, as when the session ends; the variables stay.
  void Stop();
  // The daemon's process id, for SIGSTOP: a daemon too busy to answer; -1
  // when it does not run.
  long DaemonId() const { return daemon_ ? daemon_->Id() : -1; }

  // Wait up to the end-to-end time-out until the player
  // "org.mpris.MediaPlayer2.NAME" is on the bus (or has left it), or until
  // the stand-in player of that name has taken its `line`th input line (its
  // mpris:trackid ends in "/Track/LINE").
  bool AwaitPlayer(const std::string& name, bool present = true);
  bool AwaitLine(const std::string& name, int line);

 private:
  std::string folder_;
  std::unique_ptr<RunningProgram> daemon_;
  bool running_ = false;
  std::optional<ScopedVariable> address_, runtime_;
};

#endif  // PLOG_TESTS_SUPPORT_PRIVATE_SESSION_BUS_POSIX_H_
