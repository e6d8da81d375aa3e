#include "recorder/mpris_player_posix.h"

#include <systemd/sd-bus.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "recorder/stored_title.h"

namespace {

constexpr std::string_view kPlayerPrefix = "org.mpris.MediaPlayer2.";
constexpr char kPlayerPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// Incoming messages nobody asked for (NameAcquired, replies that came too
// late) are dropped at every look, at most this many, so none pile up.
constexpr int kMaxDrained = 64;
// A player's name that gets a new owner, and any signal at a player's path.
constexpr char kOwnerChangedMatch[] =
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0namespace='org.mpris.MediaPlayer2'";
// Far more than any title needs (a stored title has at most 255 bytes, as
// shown at most three times as many): longer metadata is dropped, so that
// no player can make the recorder hold more.
constexpr size_t kMostTextBytes = 16384;
constexpr char kPlayerSignalMatch[] = "type='signal',path='/org/mpris/MediaPlayer2'";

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

bool NameBefore(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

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

// Appends `text` with its control characters (a line end, a tab, an escape)
// as blanks;
// false, with nothing appended, where `*to` would grow past kMostTextBytes.
bool AppendOnOneLine(const char* text, std::string* to) {
  const size_t length = std::strlen(text);
  if (length > kMostTextBytes - std::min(to->size(), kMostTextBytes)) return false;
  for (const char* at = text; *at != 0; ++at) {
    *to += IsControlByte(static_cast<unsigned char>(*at)) ? ' ' : *at;
  }
  return true;
}

// Reads a variant of a string, or of an array of strings, at the message's
// position; each non-empty string is appended to `*to`, after ", " from the
// second one on. A variant of any other type is skipped. False where the
// text would be longer than any title.
bool ReadStrings(sd_bus_message* message, std::string* to) {
  char type = 0;
  const char* contents = nullptr;
  if (sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != 'v') return true;
  if (std::strcmp(contents, "s") != 0 && std::strcmp(contents, "as") != 0) {
    sd_bus_message_skip(message, "v");
    return true;
  }
  bool array = contents[0] == 'a';
  if (sd_bus_message_enter_container(message, 'v', contents) <= 0) return true;
  if (array && sd_bus_message_enter_container(message, 'a', "s") <= 0) return true;
  const char* value = nullptr;
  bool fits = true;
  while (fits && sd_bus_message_read_basic(message, 's', &value) > 0) {
    if (value[0] == 0) continue;
    if (!to->empty()) *to += ", ";
    fits = AppendOnOneLine(value, to);
    if (!array) break;
  }
  if (!fits) return false;
  if (array) sd_bus_message_exit_container(message);
  sd_bus_message_exit_container(message);
  return true;
}

}  // namespace

MprisPlayer::MprisPlayer(std::string wanted) : wanted_(std::move(wanted)) {}

MprisPlayer::~MprisPlayer() { Disconnect(); }

void MprisPlayer::Disconnect() {
  // Without a flush: a bus that does not read must not hold the recorder.
  if (bus_ != nullptr) sd_bus_close_unref(bus_);
  bus_ = nullptr;
  // A new connection may be another session with other players.
  known_.clear();
  turn_.clear();
  chosen_.clear();
  chosen_title_.clear();
}

bool MprisPlayer::Connect(uint64_t deadline) {
  // sd_bus_open_user takes DBUS_SESSION_BUS_ADDRESS, else
  // $XDG_RUNTIME_DIR/bus, and fails at once where neither can be reached.
  if (bus_ == nullptr) {
    if (sd_bus_open_user(&bus_) < 0) {
      bus_ = nullptr;
      return false;
    }
    WatchChanges();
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

void MprisPlayer::WatchChanges() {
  // Asynchronous: a bus that is slow to confirm must not hold the look. The
  // matches go with the connection.
  sd_bus_message_handler_t on_signal = [](sd_bus_message* message, void* self, sd_bus_error*) {
    MprisPlayer& player = *static_cast<MprisPlayer*>(self);
    const char* sender = sd_bus_message_get_sender(message);
    if (sender != nullptr && std::strcmp(sender, "org.freedesktop.DBus") == 0 &&
        sd_bus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged") > 0) {
      player.OnOwnerChanged(message);
    } else {
      player.OnPlayerSignal(message);
    }
    return 0;
  };
  sd_bus_add_match_async(bus_, nullptr, kOwnerChangedMatch, on_signal, nullptr, this);
  sd_bus_add_match_async(bus_, nullptr, kPlayerSignalMatch, on_signal, nullptr, this);
}

void MprisPlayer::OnOwnerChanged(sd_bus_message* message) {
  const char* name = nullptr;
  if (sd_bus_message_read(message, "s", &name) <= 0) return;
  size_t index = KnownAt(name);
  if (index < known_.size() && known_[index].name == name) {
    known_[index].silent = false;
    known_[index].owner.clear();
  }
}

void MprisPlayer::OnPlayerSignal(sd_bus_message* message) {
  const char* sender = sd_bus_message_get_sender(message);
  for (Known& known : known_) {
    // A silent player whose owner is not known may be the one that signals.
    if (known.silent && (known.owner.empty() || (sender != nullptr && known.owner == sender))) {
      known.silent = false;
    }
  }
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
  full_wait_ = left == MprisPlayer::kCallMicroseconds;
  if (left == 0 || calls_ >= kMaxBusCalls) {
    full_wait_ = false;
    return -ETIMEDOUT;
  }
  ScopedMessage call;
  int result =
      sd_bus_message_new_method_call(bus_, call.out(), destination, path, interface, member);
  if (result >= 0 && first != nullptr) {
    result = second != nullptr ? sd_bus_message_append(call.get(), "ss", first, second)
                               : sd_bus_message_append(call.get(), "s", first);
  }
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
  std::sort(players_.begin(), players_.end(), NameBefore);
  return true;
}

size_t MprisPlayer::KnownAt(const char* name) const {
  size_t low = 0, high = known_.size();
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (NameBefore(known_[middle].name.c_str(), name)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void MprisPlayer::UpdateKnown() {
  next_known_.resize(players_.size());
  for (size_t i = 0; i < players_.size(); ++i) {
    const char* name = players_[i];
    size_t old = KnownAt(name);
    Known& next = next_known_[i];
    const bool was_known = old < known_.size() && known_[old].name == name;
    next.playing = was_known && known_[old].playing;
    next.silent = was_known && known_[old].silent;
    next.owner.assign(was_known ? known_[old].owner : std::string());
    next.asked = false;
    next.name.assign(name);  // into the capacity of a name kept from an earlier look
  }
  known_.swap(next_known_);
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

int MprisPlayer::Ask(size_t index, uint64_t deadline) {
  Known& known = known_[index];
  known.asked = true;
  if (known.silent) {
    known.playing = false;
    return 0;
  }
  int playing = IsPlaying(known.name.c_str(), deadline);
  known.playing = playing > 0;
  ++status_calls_;
  // Only a player given the whole wait of a call is silent; the chosen one
  // keeps its play through a slow answer instead.
  if (playing == -ETIMEDOUT && full_wait_ && known.name != chosen_) {
    known.silent = true;
    LearnOwner(index, deadline);
  }
  return playing;
}

void MprisPlayer::LearnOwner(size_t index, uint64_t deadline) {
  Known& known = known_[index];
  known.owner.clear();
  ScopedMessage reply;
  Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
       known.name.c_str(), nullptr, deadline, reply.out());
  const char* owner = nullptr;
  if (reply.get() != nullptr && sd_bus_message_read(reply.get(), "s", &owner) > 0) {
    known.owner.assign(owner);
  }
}

size_t MprisPlayer::FirstPlaying() const {
  size_t index = 0;
  while (index < known_.size() && !known_[index].playing) ++index;
  return index;
}

void MprisPlayer::AskInTurn(uint64_t deadline) {
  // On after the player asked last in turn, wherever the list has changed.
  size_t start = KnownAt(turn_.c_str());
  if (start < known_.size() && known_[start].name == turn_) ++start;
  for (size_t step = 0; step < known_.size() && status_calls_ < kMaxStatusCalls; ++step) {
    size_t index = (start + step) % known_.size();
    if (known_[index].asked) continue;
    Ask(index, deadline);
    turn_ = known_[index].name;
  }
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
  bool fits = true;
  while (fits && sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read_basic(message, 's', &key) <= 0) break;
    if (std::strcmp(key, "xesam:title") == 0) {
      title->clear();
      fits = ReadStrings(message, title);
    } else if (std::strcmp(key, "xesam:artist") == 0) {
      artist_.clear();
      fits = ReadStrings(message, &artist_);
    } else {
      sd_bus_message_skip(message, "v");
    }
    sd_bus_message_exit_container(message);
  }
  if (!fits) {
    title->clear();
    return false;
  }
  if (title->empty() || artist_.empty()) return true;
  title->insert(0, " - ");
  title->insert(0, artist_);
  return true;
}

MprisFound MprisPlayer::Look(std::string* title) {
  title->clear();
  calls_ = 0;
  status_calls_ = 0;
  const uint64_t deadline = NowMicroseconds() + kLookMicroseconds;
  if (!Connect(deadline)) return MprisFound::NoBus;
  DrainIncoming();
  ScopedMessage names;
  bool listed = ListPlayers(names.out(), deadline);
  if (sd_bus_is_open(bus_) <= 0) {
    players_.clear();
    Disconnect();
    return MprisFound::NoBus;
  }
  if (!listed) {
    // The bus is there but too slow to list the names: the play goes on.
    players_.clear();
    if (chosen_.empty()) return MprisFound::NoBus;
    *title = chosen_title_;
    return MprisFound::Player;
  }
  UpdateKnown();
  players_.clear();  // its pointers die with the reply

  // The chosen player first: a slow answer of it must not end its play.
  bool kept = false;
  size_t index = KnownAt(chosen_.c_str());
  if (!chosen_.empty() && index < known_.size() && known_[index].name == chosen_) {
    kept = Ask(index, deadline) == -ETIMEDOUT;
    if (kept) known_[index].playing = true;
  }
  // A status from an earlier look may be old: the first one known to play is
  // asked again, until one asked now still plays.
  for (size_t first = FirstPlaying();
       first < known_.size() && !known_[first].asked && status_calls_ < kMaxStatusCalls;
       first = FirstPlaying()) {
    Ask(first, deadline);
  }
  AskInTurn(deadline);

  // Only a status asked in this look gets a title: one left from an earlier
  // look that the calls did not reach may be stale, and is asked next time.
  size_t choice = 0;
  while (choice < known_.size() && !(known_[choice].playing && known_[choice].asked)) ++choice;
  if (choice < known_.size()) {
    const Known& player = known_[choice];
    bool same = player.name == chosen_;
    if ((same && kept) || (!ReadTitle(player.name.c_str(), title, deadline) && same)) {
      *title = chosen_title_;
    }
    chosen_ = player.name;
  } else {
    chosen_.clear();
  }
  chosen_title_ = *title;
  if (sd_bus_is_open(bus_) <= 0) {
    Disconnect();
    return MprisFound::NoBus;
  }
  DrainIncoming();
  return known_.empty() ? MprisFound::NoPlayer : MprisFound::Player;
}
