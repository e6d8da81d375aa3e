/*
 * Starts an sd-bus connection on one end of a socket pair, so that a caller can take a message
 * from NewMessage, append to it and pass it to SealForReading before reading it.
 */
#include "tests/support/detached_bus_posix.h"

#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

void BusMessageUnref::operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }

DetachedBus::DetachedBus() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  other_end_ = ends[1];
  // The bus owns its end from here on.
  if (sd_bus_new(&bus_) < 0 || sd_bus_set_fd(bus_, ends[0], ends[0]) < 0 ||
      sd_bus_start(bus_) < 0) {
    if (bus_ == nullptr) close(ends[0]);
    // Back to null, which NewMessage reads as having no connection and the destructor may pass on
    // without harm.
    bus_ = sd_bus_close_unref(bus_);
  }
}

DetachedBus::~DetachedBus() {
  sd_bus_close_unref(bus_);
  if (other_end_ >= 0) close(other_end_);
}

BusMessage DetachedBus::NewMessage() {
  sd_bus_message* message = nullptr;
  if (bus_ == nullptr ||
      sd_bus_message_new_signal(bus_, &message, "/org/mpris/MediaPlayer2",
                                "org.freedesktop.DBus.Properties", "PropertiesChanged") < 0) {
    return BusMessage();
  }
  return BusMessage(message);
}

bool SealForReading(sd_bus_message* message) {
  return sd_bus_message_seal(message, 1, 0) >= 0 && sd_bus_message_rewind(message, 1) >= 0;
}
