#include "recorder/mpris_player_posix.h"

#include <systemd/sd-bus.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kPlayerPrefix = "org.mpris.MediaPlayer2.";
constexpr char kPlayerPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr int kMaxStatusCalls = MprisPlayer::kMaxBusCalls - 2;
// Incoming messages nobody asked for (NameAcquired, replies that came too
// late) are dropped at every look, at most this many, so none pile up.
constexpr int kMaxDrained = 64;

uint64_t NowMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

// The call's own time-out: what is left of the look, at least 1 us (0 would
// mean sd-bus's default of 25 s). 0 when nothing is left.
uint64_t Left(uint64_t deadline) {
  uint64_t now = NowMicroseconds();
  return now >= deadline ? 0 : deadline - now;
}

class ScopedMessage {
 public:
  explicit ScopedMessage(sd_bus_message* message = nullptr) : message_(message) {}
  ~ScopedMessage() { sd_bus_message_unref(message_); }
  ScopedMessage(const ScopedMessage&) = delete;
  ScopedMessage& operator=(const ScopedMessage&) = delete;
  sd_bus_message* get() const { return message_; }
  sd_bus_message** out() { return &message_; }

 private:
  sd_bus_message* message_;
};

// Whether a bus name after the prefix is the wanted player or one of its
// instances; every player when nothing is wanted.
bool IsWanted(std::string_view name, std::string_view wanted) {
  if (wanted.empty()) return true;
  if (name.substr(0, wanted.size()) != wanted) return false;
  return name.size() == wanted.size() || name[wanted.size()] == '.';
}

// Appends `text` with its control characters (a line end, a tab) as blanks.
void AppendOnOneLine(const char* text, std::string* to) {
  for (const char* at = text; *at != 0; ++at) {
    *to += static_cast<unsigned char>(*at) < 0x20 ? ' ' : *at;
  }
}

// Reads a variant of a string, or of an array of strings, at the message's
// position; each non-empty string is appended to `*to`, after ", " from the
// second one on. A variant of any other type is skipped.
void ReadStrings(sd_bus_message* message, std::string* to) {
  char type = 0;
  const char* contents = nullptr;
  if (sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != 'v') return;
  if (std::strcmp(contents, "s") != 0 && std::strcmp(contents, "as") != 0) {
    sd_bus_message_skip(message, "v");
    return;
  }
  bool array = contents[0] == 'a';
  if (sd_bus_message_enter_container(message, 'v', contents) <= 0) return;
  if (array && sd_bus_message_enter_container(message, 'a', "s") <= 0) return;
  const char* value = nullptr;
  while (sd_bus_message_read_basic(message, 's', &value) > 0) {
    if (value[0] == 0) continue;
    if (!to->empty()) *to += ", ";
    AppendOnOneLine(value, to);
    if (!array) break;
  }
  if (array) sd_bus_message_exit_container(message);
  sd_bus_message_exit_container(message);
}

}  // namespace

MprisPlayer::MprisPlayer(std::string wanted) : wanted_(std::move(wanted)) {}

MprisPlayer::~MprisPlayer() { Disconnect(); }

void MprisPlayer::Disconnect() {
  // Without a flush: a bus that does not read must not hold the recorder.
  if (bus_ != nullptr) sd_bus_close_unref(bus_);
  bus_ = nullptr;
}

bool MprisPlayer::Connect(uint64_t deadline) {
  // sd_bus_open_user takes DBUS_SESSION_BUS_ADDRESS, else
  // $XDG_RUNTIME_DIR/bus, and fails at once where neither can be reached.
  if (bus_ == nullptr && sd_bus_open_user(&bus_) < 0) {
    bus_ = nullptr;
    return false;
  }
  // The greeting and the Hello reply come in the background; a bus that
  // takes longer than the look is waited for again at the next look, until
  // sd-bus gives it up.
  while (sd_bus_is_ready(bus_) <= 0) {
    int processed = sd_bus_process(bus_, nullptr);
    if (processed < 0 || sd_bus_is_open(bus_) <= 0) {
      Disconnect();
      return false;
    }
    if (processed > 0) continue;
    uint64_t left = Left(deadline);
    if (left == 0) return false;
    sd_bus_wait(bus_, left);
  }
  return true;
}

void MprisPlayer::DrainIncoming() {
  for (int i = 0; i < kMaxDrained && sd_bus_process(bus_, nullptr) > 0; ++i) {
  }
}

int MprisPlayer::Call(const char* destination, const char* path, const char* interface,
                      const char* member, const char* first, const char* second, uint64_t deadline,
                      sd_bus_message** reply) {
  *reply = nullptr;
  uint64_t left = std::min(Left(deadline), MprisPlayer::kCallMicroseconds);
  if (left == 0 || calls_ >= kMaxBusCalls) return -ETIMEDOUT;
  ScopedMessage call;
  int result =
      sd_bus_message_new_method_call(bus_, call.out(), destination, path, interface, member);
  if (result >= 0 && first != nullptr)
    result = sd_bus_message_append(call.get(), "ss", first, second);
  if (result < 0) return result;
  ++calls_;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  result = sd_bus_call(bus_, call.get(), left, &error, reply);
  sd_bus_error_free(&error);
  if (result < 0) *reply = nullptr;
  return result;
}

bool MprisPlayer::ListPlayers(sd_bus_message** reply, uint64_t deadline) {
  Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
       nullptr, nullptr, deadline, reply);
  if (*reply == nullptr || sd_bus_message_enter_container(*reply, 'a', "s") <= 0) return false;
  players_.clear();
  const char* name = nullptr;
  while (sd_bus_message_read_basic(*reply, 's', &name) > 0) {
    std::string_view view(name);
    if (view.substr(0, kPlayerPrefix.size()) != kPlayerPrefix) continue;
    if (IsWanted(view.substr(kPlayerPrefix.size()), wanted_)) players_.push_back(name);
  }
  // ListNames gives the names in no set order.
  std::sort(players_.begin(), players_.end(),
            [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  return true;
}

int MprisPlayer::IsPlaying(const char* player, uint64_t deadline) {
  ScopedMessage reply;
  int result = Call(player, kPlayerPath, kPropertiesInterface, "Get", kPlayerInterface,
                    "PlaybackStatus", deadline, reply.out());
  if (result < 0) return result;
  const char* status = nullptr;
  return sd_bus_message_read(reply.get(), "v", "s", &status) > 0 &&
         std::strcmp(status, "Playing") == 0;
}

bool MprisPlayer::ReadTitle(const char* player, std::string* title, uint64_t deadline) {
  ScopedMessage reply;
  Call(player, kPlayerPath, kPropertiesInterface, "Get", kPlayerInterface, "Metadata", deadline,
       reply.out());
  sd_bus_message* message = reply.get();
  if (message == nullptr || sd_bus_message_enter_container(message, 'v', "a{sv}") <= 0 ||
      sd_bus_message_enter_container(message, 'a', "{sv}") <= 0) {
    return false;
  }
  artist_.clear();
  while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read_basic(message, 's', &key) <= 0) break;
    if (std::strcmp(key, "xesam:title") == 0) {
      title->clear();
      ReadStrings(message, title);
    } else if (std::strcmp(key, "xesam:artist") == 0) {
      artist_.clear();
      ReadStrings(message, &artist_);
    } else {
      sd_bus_message_skip(message, "v");
    }
    sd_bus_message_exit_container(message);
  }
  if (title->empty() || artist_.empty()) return true;
  title->insert(0, " - ");
  title->insert(0, artist_);
  return true;
}

MprisFound MprisPlayer::Look(std::string* title) {
  title->clear();
  calls_ = 0;
  const uint64_t deadline = NowMicroseconds() + kLookMicroseconds;
  MprisFound found = MprisFound::NoBus;
  const char* chosen = nullptr;
  ScopedMessage names;
  if (Connect(deadline)) {
    DrainIncoming();
    if (ListPlayers(names.out(), deadline)) {
      found = players_.empty() ? MprisFound::NoPlayer : MprisFound::Player;
    }
  }
  for (size_t i = 0; i < players_.size() && static_cast<int>(i) < kMaxStatusCalls; ++i) {
    const char* player = players_[i];
    int playing = IsPlaying(player, deadline);
    // A slow answer of the player that was playing must not end its play.
    bool kept = playing == -ETIMEDOUT && chosen_ == player;
    if (playing <= 0 && !kept) continue;
    chosen = player;
    if (kept || (!ReadTitle(player, title, deadline) && chosen_ == player)) *title = chosen_title_;
    break;
  }
  chosen_ = chosen != nullptr ? chosen : "";
  chosen_title_ = *title;
  players_.clear();  // its pointers die with the reply
  if (bus_ != nullptr && sd_bus_is_open(bus_) <= 0) {
    Disconnect();
    return MprisFound::NoBus;
  }
  if (bus_ != nullptr) DrainIncoming();
  return found;
}
