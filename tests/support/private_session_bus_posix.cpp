/*
 * Runs a dbus-daemon of the test's own on a socket in a temporary folder and waits for things to
 * happen on it. The constructor sets the variables that name the bus, starts the daemon and
 * returns once it answers or the wait runs out. The Await methods then poll, with a new Client for
 * each look, until a player's name or track is as wanted. Stop ends the daemon, and the destructor
 * calls it as well.
 */
#include "tests/support/private_session_bus_posix.h"

#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kWaitMs = 10000;
// The limit of one call, a second, so that a silent bus cannot use up the whole wait of kWaitMs in
// a single look.
constexpr uint64_t kCallMicroseconds = 1000000;

// One connection of the test's own to the bus the variables name.
class Client {
 public:
  Client() {
    if (sd_bus_open_user(&bus_) < 0) bus_ = nullptr;
  }
  ~Client() { sd_bus_flush_close_unref(bus_); }
  bool ok() const { return bus_ != nullptr; }

  // Whether `name` has an owner; false also when the bus does not answer.
  bool HasOwner(const std::string& name, bool* answered) {
    // Stays null when the call fails, which the unref below accepts.
    sd_bus_message* reply = nullptr;
    int has = 0;
    *answered = ok() &&
                Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "NameHasOwner", "s", name.c_str(), nullptr, &reply) &&
                sd_bus_message_read(reply, "b", &has) > 0;
    sd_bus_message_unref(reply);
    return *answered && has != 0;
  }

  // The player's mpris:trackid, or empty.
  std::string TrackId(const std::string& name) {
    sd_bus_message* reply = nullptr;
    std::string track;
    if (ok() &&
        Call(name.c_str(), "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "Get",
             "ss", "org.mpris.MediaPlayer2.Player", "Metadata", &reply) &&
        sd_bus_message_enter_container(reply, 'v', "a{sv}") > 0 &&
        sd_bus_message_enter_container(reply, 'a', "{sv}") > 0) {
      while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
        const char* key = nullptr;
        const char* value = nullptr;
        if (sd_bus_message_read(reply, "s", &key) <= 0) break;
        if (std::string(key) == "mpris:trackid" &&
            sd_bus_message_read(reply, "v", "o", &value) > 0) {
          // The text belongs to the reply, so it is copied before the reply is released.
          track = value;
        } else {
          // An entry can be left only once its value has been read or skipped.
          sd_bus_message_skip(reply, "v");
        }
        sd_bus_message_exit_container(reply);
      }
    }
    sd_bus_message_unref(reply);
    return track;
  }

 private:
  bool Call(const char* destination, const char* path, const char* interface, const char* member,
            const char* types, const char* first, const char* second, sd_bus_message** reply) {
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(bus_, &call, destination, path, interface, member);
    // A null second argument means that types names one string; otherwise it must name two.
    if (r >= 0 && second == nullptr) r = sd_bus_message_append(call, types, first);
    if (r >= 0 && second != nullptr) r = sd_bus_message_append(call, types, first, second);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    if (r >= 0) r = sd_bus_call(bus_, call, kCallMicroseconds, &error, reply);
    sd_bus_error_free(&error);
    sd_bus_message_unref(call);
    return r >= 0;
  }

  sd_bus* bus_ = nullptr;
};

template <typename Condition>
bool AwaitCondition(Condition condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  // The condition is tried before the deadline is looked at, so it runs at least once, and once
  // more after the last sleep.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

PrivateSessionBus::PrivateSessionBus(BusGuests guests) : folder_(MakeTempFolder()) {
  // A runtime folder is the user's alone; the recorder keeps its stop socket there too.
  if (folder_.empty() || chmod(folder_.c_str(), 0700) != 0) return;
  const std::string address = "unix:path=" + JoinPath(folder_, "bus");
  address_.emplace("DBUS_SESSION_BUS_ADDRESS", address.c_str());
  runtime_.emplace("XDG_RUNTIME_DIR", folder_.c_str());
  std::string config = "--session";
  if (guests == BusGuests::Anonymous) {
    const std::string path = JoinPath(folder_, "bus.conf");
    if (!WriteWholeFile(path,
                        "<busconfig><include>/usr/share/dbus-1/session.conf</include>"
                        "<auth>ANONYMOUS</auth><allow_anonymous/></busconfig>\n")) {
      return;
    }
    config = "--config-file=" + path;
  }
  // With --nofork the daemon stays the very process started here, so that Kill and Wait in Stop
  // reach it.
  daemon_ = StartProgram("/usr/bin/dbus-daemon",
                         {config, "--nofork", "--nopidfile", "--address=" + address});
  // A started daemon may not be listening yet, and a connection tried too early fails for good;
  // each try therefore makes a new Client.
  running_ = daemon_ != nullptr && AwaitCondition([] {
               bool answered = false;
               Client().HasOwner("org.freedesktop.DBus", &answered);
               return answered;
             });
}

PrivateSessionBus::~PrivateSessionBus() { Stop(); }

void PrivateSessionBus::Stop() {
  // Makes a second call do nothing, as when a test has stopped the bus before the destructor runs.
  if (daemon_ == nullptr) return;
  daemon_->Kill();
  daemon_->Wait(-1);
  daemon_.reset();
  running_ = false;
}

bool PrivateSessionBus::AwaitPlayer(const std::string& name, bool present) {
  const std::string bus_name = "org.mpris.MediaPlayer2." + name;
  return AwaitCondition([&] {
    bool answered = false;
    // HasOwner gives false for a bus that does not answer too. Without the check of answered,
    // which it sets first, a dead bus would pass for a player that has left.
    return Client().HasOwner(bus_name, &answered) == present && answered;
  });
}

bool PrivateSessionBus::AwaitLine(const std::string& name, int line) {
  const std::string bus_name = "org.mpris.MediaPlayer2." + name;
  const std::string track = "/org/mpris/MediaPlayer2/Track/" + std::to_string(line);
  // A failed query gives an empty string, which never equals a track path, so it only leads to
  // another try.
  return AwaitCondition([&] { return Client().TrackId(bus_name) == track; });
}
