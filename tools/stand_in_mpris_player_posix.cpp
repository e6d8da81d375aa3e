// stand_in_mpris_player: a stand-in for a media player that speaks MPRIS on
// the session bus, for the recorder's tests and the demo. Needs a session bus
// (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus).
//
//   stand_in_mpris_player [--name NAME]
//
// Reads its standard input line by line (a line end of LF or CR LF):
//   - STATUS, TAB, TITLE, then for each artist TAB and ARTIST: the player's
//     PlaybackStatus becomes STATUS ("Playing", "Paused", "Stopped") and its
//     Metadata the title and the artists (an empty or missing TITLE: no
//     xesam:title; no ARTIST: no xesam:artist); the player takes the bus name
//     "org.mpris.MediaPlayer2.NAME" (default NAME: stand_in) if it has not;
//     in a field "\t", "\n" and "\\" stand for a tab, a line end and a backslash;
//   - an empty line: the player gives up its bus name, as when it is closed.
// Each line counts as a track: mpris:trackid is
// "/org/mpris/MediaPlayer2/Track/N" for the Nth line, so that a test can see
// that a line has been taken. Play, Pause, PlayPause and Stop work, as
// `playerctl` sends them. At the end of its input it ends with code 0;
// without a session bus, code 1.
// Example: printf 'Playing\tOne More Time\tDaft Punk\n' | stand_in_mpris_player
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr char kPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";

struct State {
  std::string status = "Stopped";
  std::string title;
  std::vector<std::string> artists;
  std::string track_id = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
};

State state;

// The fields between tabs; a backslash and "t", "n" or another byte in them
// become a tab, a line end or that byte.
std::vector<std::string> SplitAtTabs(const std::string& line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
      continue;
    }
    if (c == '\\' && i + 1 < line.size()) {
      char next = line[++i];
      c = next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    fields.back() += c;
  }
  return fields;
}

int ReplyString(sd_bus_message* reply, const std::string& value) {
  return sd_bus_message_append(reply, "s", value.c_str());
}

int GetStatus(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
              sd_bus_error*) {
  return ReplyString(reply, state.status);
}

int GetIdentity(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                sd_bus_error*) {
  return ReplyString(reply, "Stand-in player");
}

int GetMetadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                sd_bus_error*) {
  int r = sd_bus_message_open_container(reply, 'a', "{sv}");
  if (r >= 0)
    r = sd_bus_message_append(reply, "{sv}", "mpris:trackid", "o", state.track_id.c_str());
  if (r >= 0 && !state.title.empty()) {
    r = sd_bus_message_append(reply, "{sv}", "xesam:title", "s", state.title.c_str());
  }
  if (r >= 0 && !state.artists.empty()) {
    r = sd_bus_message_open_container(reply, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(reply, "s", "xesam:artist");
    if (r >= 0) r = sd_bus_message_open_container(reply, 'v', "as");
    if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "s");
    for (const std::string& artist : state.artists) {
      if (r >= 0) r = sd_bus_message_append(reply, "s", artist.c_str());
    }
    for (int level = 0; level < 3 && r >= 0; ++level) r = sd_bus_message_close_container(reply);
  }
  if (r >= 0) r = sd_bus_message_close_container(reply);
  return r;
}

int GetTrue(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
            sd_bus_error*) {
  return sd_bus_message_append(reply, "b", 1);
}

int GetFalse(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
             sd_bus_error*) {
  return sd_bus_message_append(reply, "b", 0);
}

int GetOne(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
           sd_bus_error*) {
  return sd_bus_message_append(reply, "d", 1.0);
}

int GetZero(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
            sd_bus_error*) {
  return sd_bus_message_append(reply, "x", int64_t{0});
}

int GetNoStrings(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*) {
  return sd_bus_message_append(reply, "as", 0);
}

void AnnounceChange(sd_bus* bus) {
  sd_bus_emit_properties_changed(bus, kPath, kPlayerInterface, "PlaybackStatus", "Metadata",
                                 nullptr);
}

// Play, Pause, PlayPause and Stop set the status; the other controls do nothing.
int Control(sd_bus_message* call, void*, sd_bus_error*) {
  const char* member = sd_bus_message_get_member(call);
  if (std::strcmp(member, "Play") == 0) state.status = "Playing";
  if (std::strcmp(member, "Pause") == 0) state.status = "Paused";
  if (std::strcmp(member, "Stop") == 0) state.status = "Stopped";
  if (std::strcmp(member, "PlayPause") == 0) {
    state.status = state.status == "Playing" ? "Paused" : "Playing";
  }
  AnnounceChange(sd_bus_message_get_bus(call));
  return sd_bus_reply_method_return(call, "");
}

int Ignore(sd_bus_message* call, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "");
}

const sd_bus_vtable kRootVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Identity", "s", GetIdentity, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanQuit", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanRaise", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("HasTrackList", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", GetNoStrings, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", GetNoStrings, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Raise", "", "", Ignore, 0),
    SD_BUS_METHOD("Quit", "", "", Ignore, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kPlayerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", GetStatus, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Metadata", "a{sv}", GetMetadata, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Rate", "d", GetOne, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MinimumRate", "d", GetOne, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MaximumRate", "d", GetOne, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Volume", "d", GetOne, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Position", "x", GetZero, 0, 0),
    SD_BUS_PROPERTY("CanGoNext", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanGoPrevious", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanPlay", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanPause", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanSeek", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanControl", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Play", "", "", Control, 0),
    SD_BUS_METHOD("Pause", "", "", Control, 0),
    SD_BUS_METHOD("PlayPause", "", "", Control, 0),
    SD_BUS_METHOD("Stop", "", "", Control, 0),
    SD_BUS_METHOD("Next", "", "", Ignore, 0),
    SD_BUS_METHOD("Previous", "", "", Ignore, 0),
    SD_BUS_METHOD("Seek", "x", "", Ignore, 0),
    SD_BUS_METHOD("SetPosition", "ox", "", Ignore, 0),
    SD_BUS_METHOD("OpenUri", "s", "", Ignore, 0),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_VTABLE_END};

class Player {
 public:
  Player(sd_bus* bus, std::string name) : bus_(bus), name_(std::move(name)) {}

  void Take(const std::string& line) {
    std::vector<std::string> fields = SplitAtTabs(line);
    state.status = fields[0];
    state.title = fields.size() > 1 ? fields[1] : "";
    state.artists.assign(fields.begin() + std::min<size_t>(fields.size(), 2), fields.end());
    state.track_id = "/org/mpris/MediaPlayer2/Track/" + std::to_string(++lines_);
    if (!on_bus_) {
      on_bus_ = sd_bus_request_name(bus_, name_.c_str(), 0) >= 0;
      if (!on_bus_) std::cerr << "stand_in_mpris_player: cannot take the name " << name_ << "\n";
    } else {
      AnnounceChange(bus_);
    }
  }

  void Leave() {
    ++lines_;
    if (on_bus_) sd_bus_release_name(bus_, name_.c_str());
    on_bus_ = false;
  }

 private:
  sd_bus* bus_;
  std::string name_;
  bool on_bus_ = false;
  int lines_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string name = "org.mpris.MediaPlayer2.stand_in";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
      name = std::string("org.mpris.MediaPlayer2.") + argv[++i];
    }
  }
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) {
    std::cerr << "stand_in_mpris_player: no session bus\n";
    return 1;
  }
  sd_bus_add_object_vtable(bus, nullptr, kPath, "org.mpris.MediaPlayer2", kRootVtable, nullptr);
  sd_bus_add_object_vtable(bus, nullptr, kPath, kPlayerInterface, kPlayerVtable, nullptr);
  Player player(bus, name);

  std::string pending;
  for (;;) {
    while (sd_bus_process(bus, nullptr) > 0) {
    }
    pollfd polled[2] = {{STDIN_FILENO, POLLIN, 0},
                        {sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0}};
    if (poll(polled, 2, -1) < 0 && errno != EINTR) break;
    if (polled[1].revents & (POLLERR | POLLHUP)) break;  // the bus went away
    if (polled[0].revents == 0) continue;
    char chunk[4096];
    ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(chunk, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      std::string line = pending.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) {
        player.Leave();
      } else {
        player.Take(line);
      }
    }
  }
  player.Leave();
  sd_bus_flush_close_unref(bus);
  return 0;
}
