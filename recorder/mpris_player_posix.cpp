#include "recorder/mpris_player_posix.h"

#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "recorder/mpris_metadata_posix.h"
#include "recorder/mpris_variant_posix.h"
#include "recorder/stored_title.h"

namespace {

// True where the session bus is a socket file that is not there (no login
// session yet): one stat instead of a whole connection made and given up
// once a second. An address of another form is left to sd-bus.
bool BusSocketIsMissing() {
  std::string path;
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr) {
    constexpr std::string_view kPathAddress = "unix:path=";
    std::string_view text(address);
    if (!text.starts_with(kPathAddress) || text.find(',') != std::string_view::npos) return false;
    path = std::string(text.substr(kPathAddress.size()));
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
    path = std::string(runtime) + "/bus";
  } else {
    return false;
  }
  struct stat status;
  return stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

constexpr std::string_view kPlayerPrefix = "org.mpris.MediaPlayer2.";
constexpr char kPlayerPath[] = "/org/mpris/MediaPlayer2";
constexpr char kRootInterface[] = "org.mpris.MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kBusName[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kOwnerChangedMatch[] =
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0namespace='org.mpris.MediaPlayer2'";
constexpr char kPropertiesChangedMatch[] =
    "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
    "path='/org/mpris/MediaPlayer2'";
constexpr char kSeekedMatch[] =
    "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked',"
    "path='/org/mpris/MediaPlayer2'";
// How long a look waits for the next piece of a message that is coming.
constexpr uint64_t kPieceMicroseconds = 10000;

uint64_t NowMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

// What is left of the look; 0 when nothing is.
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

// Whether a bus name is a player's, and the wanted player or one of its
// instances; every player when nothing is wanted.
bool IsWanted(std::string_view name, std::string_view wanted) {
  if (name.substr(0, kPlayerPrefix.size()) != kPlayerPrefix) return false;
  name.remove_prefix(kPlayerPrefix.size());
  if (wanted.empty()) return true;
  if (name.substr(0, wanted.size()) != wanted) return false;
  return name.size() == wanted.size() || name[wanted.size()] == '.';
}

// Appends `text` with its control characters (a line end, a tab, an escape)
// as blanks, so that it stays on one line.
void AppendOnOneLine(const std::string& text, std::string* to) {
  for (char c : text) *to += IsControlByte(static_cast<unsigned char>(c)) ? ' ' : c;
}

// A player's name after the prefix, without an instance suffix.
std::string_view PlainName(std::string_view name) {
  name.remove_prefix(std::min(name.size(), kPlayerPrefix.size()));
  size_t instance = name.rfind(".instance");
  if (instance == std::string_view::npos) return name;
  std::string_view number = name.substr(instance + std::strlen(".instance"));
  bool digits = !number.empty() && std::all_of(number.begin(), number.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
  return digits ? name.substr(0, instance) : name;
}

}  // namespace

MprisPlayer::MprisPlayer(std::string wanted) : wanted_(std::move(wanted)) {}

MprisPlayer::~MprisPlayer() { Disconnect(); }

void MprisPlayer::Disconnect() {
  // Without a flush: a bus that does not read must not hold the recorder. The
  // calls not answered go with the connection.
  if (bus_ != nullptr) sd_bus_close_unref(bus_);
  bus_ = nullptr;
  // A new connection may be another session with other players.
  listed_ = listing_ = pinging_ = false;
  names_.clear();
  players_.clear();
  calls_out_.clear();
  chosen_.clear();
}

bool MprisPlayer::Connect(uint64_t deadline) {
  // sd_bus_open_user takes DBUS_SESSION_BUS_ADDRESS, else
  // $XDG_RUNTIME_DIR/bus, and fails at once where neither can be reached.
  if (bus_ == nullptr) {
    if (BusSocketIsMissing() || sd_bus_open_user(&bus_) < 0) {
      bus_ = nullptr;
      return false;
    }
    // Asynchronous: a bus that is slow to confirm must not hold the look.
    // The bus takes them before the names are listed, so that no change
    // after the list is missed. They go with the connection.
    sd_bus_add_match_async(
        bus_, nullptr, kOwnerChangedMatch,
        [](sd_bus_message* message, void* self, sd_bus_error*) {
          static_cast<MprisPlayer*>(self)->OnOwnerChanged(message);
          return 0;
        },
        nullptr, this);
    sd_bus_add_match_async(
        bus_, nullptr, kPropertiesChangedMatch,
        [](sd_bus_message* message, void* self, sd_bus_error*) {
          static_cast<MprisPlayer*>(self)->OnPropertiesChanged(message);
          return 0;
        },
        nullptr, this);
    sd_bus_add_match_async(
        bus_, nullptr, kSeekedMatch,
        [](sd_bus_message* message, void* self, sd_bus_error*) {
          static_cast<MprisPlayer*>(self)->OnSeeked(message);
          return 0;
        },
        nullptr, this);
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

struct MprisReplies {
  static int Of(sd_bus_message* reply, void* self, sd_bus_error*) {
    static_cast<MprisPlayer*>(self)->OnReply(reply);
    return 0;
  }
};

bool MprisPlayer::Send(CallKind kind, const std::string& of, const char* destination,
                       const char* path, const char* interface, const char* member,
                       const char* first, const char* second) {
  if (calls_ >= kMaxBusCalls) return false;
  ScopedMessage call;
  int result =
      sd_bus_message_new_method_call(bus_, call.out(), destination, path, interface, member);
  if (result >= 0 && first != nullptr) {
    result = second != nullptr ? sd_bus_message_append(call.get(), "ss", first, second)
                               : sd_bus_message_append(call.get(), "s", first);
  }
  // sd-bus answers a call that is not answered in time itself, with an error.
  if (result >= 0)
    result =
        sd_bus_call_async(bus_, nullptr, call.get(), MprisReplies::Of, this, kCallMicroseconds);
  uint64_t cookie = 0;
  if (result < 0 || sd_bus_message_get_cookie(call.get(), &cookie) < 0) return false;
  ++calls_;
  calls_out_.emplace_back();
  calls_out_.back().cookie = cookie;
  calls_out_.back().kind = kind;
  calls_out_.back().of.assign(of);
  return true;
}

void MprisPlayer::SendAsks() {
  for (Name& name : names_) {
    if (!name.owner.empty() || name.asking) continue;
    name.asking = Send(CallKind::Owner, name.name, kBusName, kBusPath, kBusName, "GetNameOwner",
                       name.name.c_str(), nullptr);
  }
  for (Name& name : names_) {
    if (name.owner.empty() || !name.group.empty() || name.grouping) continue;
    if (!Send(CallKind::Process, name.owner, kBusName, kBusPath, kBusName,
              "GetConnectionUnixProcessID", name.owner.c_str(), nullptr)) {
      continue;
    }
    for (Name& same : names_) same.grouping = same.grouping || same.owner == name.owner;
  }
  const uint64_t now = NowMicroseconds();
  for (Player& player : players_) {
    if (player.asked == Asked::No && calls_ + 2 <= kMaxBusCalls) {
      const char* owner = player.owner.c_str();
      player.asking += Send(CallKind::PlayerProperties, player.group, owner, kPlayerPath,
                            kPropertiesInterface, "GetAll", kPlayerInterface, nullptr);
      player.asking += Send(CallKind::RootProperties, player.group, owner, kPlayerPath,
                            kPropertiesInterface, "GetAll", kRootInterface, nullptr);
      player.asked = Asked::Asking;
    }
    // A loop that the player does not signal: its position is asked once
    // the carried one has passed the track's end, and only then.
    if (player.known && player.status == "Playing" && player.metadata.length_us > 0 &&
        !player.position_asked && PositionNow(player, now) >= player.metadata.length_us) {
      player.position_asked =
          Send(CallKind::Position, player.group, player.owner.c_str(), kPlayerPath,
               kPropertiesInterface, "Get", kPlayerInterface, "Position");
    }
  }
}

void MprisPlayer::OnReply(sd_bus_message* reply) {
  uint64_t cookie = 0;
  if (sd_bus_message_get_reply_cookie(reply, &cookie) < 0) return;
  auto call = std::find_if(calls_out_.begin(), calls_out_.end(),
                           [cookie](const Call& c) { return c.cookie == cookie; });
  if (call == calls_out_.end()) return;
  const CallKind kind = call->kind;
  // Kept for its capacity: the answered call goes to the end, out of use.
  std::iter_swap(call, calls_out_.end() - 1);
  Call& answered = calls_out_.back();
  const bool failed = sd_bus_message_is_method_error(reply, nullptr) > 0;
  const uint64_t now = NowMicroseconds();
  Player* player = kind == CallKind::PlayerProperties || kind == CallKind::RootProperties ||
                           kind == CallKind::Position
                       ? PlayerOf(answered.of)
                       : nullptr;
  switch (kind) {
    case CallKind::ListNames:
      listing_ = false;
      if (!failed) OnListed(reply);
      break;
    case CallKind::Owner: {
      size_t at = NameAt(answered.of);
      if (at < names_.size() && names_[at].name == answered.of) names_[at].asking = false;
      const char* owner = nullptr;
      // A name without an owner now has left the bus.
      if (failed || sd_bus_message_read(reply, "s", &owner) <= 0) owner = "";
      SetOwner(answered.of, owner);
      break;
    }
    case CallKind::Process: {
      uint32_t process = 0;
      for (Name& name : names_) name.grouping = name.grouping && name.owner != answered.of;
      // Where the bus cannot tell, each connection is a player of its own.
      if (failed || sd_bus_message_read(reply, "u", &process) <= 0) {
        SetGroup(answered.of, answered.of);
      } else {
        SetGroup(answered.of, "pid " + std::to_string(process));
      }
      break;
    }
    case CallKind::PlayerProperties:
    case CallKind::RootProperties:
      if (player == nullptr) break;
      --player->asking;
      if (failed && sd_bus_message_get_errno(reply) == ETIMEDOUT) {
        // Not asked again until it signals or its name changes owner; until
        // then not playing, unless it was the chosen one.
        player->asked = Asked::Silent;
        if (player->group != chosen_) player->status.clear();
      } else if (!failed && sd_bus_message_enter_container(reply, 'a', "{sv}") > 0) {
        ReadProperties(reply, player, now);
        if (kind == CallKind::PlayerProperties) player->known = true;
      } else if (kind == CallKind::PlayerProperties) {
        player->known = true;  // a player without the interface: not playing
      }
      if (player->asking == 0 && player->asked == Asked::Asking) player->asked = Asked::Answered;
      break;
    case CallKind::Position: {
      int64_t position = 0;
      if (player == nullptr || failed || sd_bus_message_read(reply, "v", "x", &position) <= 0) {
        break;
      }
      SetPosition(player, position, now);
      // A player that stays past the end is not asked again until it moves.
      player->position_asked =
          player->metadata.length_us > 0 && position >= player->metadata.length_us;
      break;
    }
    case CallKind::Ping:
      pinging_ = false;
      alive_ = !failed;
      break;
  }
  calls_out_.pop_back();
}

void MprisPlayer::OnListed(sd_bus_message* reply) {
  if (sd_bus_message_enter_container(reply, 'a', "s") <= 0) return;
  listed_ = true;
  ping_due_us_ = 0;
  const char* name = nullptr;
  while (sd_bus_message_read_basic(reply, 's', &name) > 0) {
    if (!IsWanted(name, wanted_)) continue;
    size_t at = NameAt(name);
    if (at < names_.size() && names_[at].name == name) continue;
    names_.emplace(names_.begin() + static_cast<std::ptrdiff_t>(at));
    names_[at].name.assign(name);
  }
}

void MprisPlayer::OnOwnerChanged(sd_bus_message* message) {
  const char* name = nullptr;
  const char* old_owner = nullptr;
  const char* new_owner = nullptr;
  if (sd_bus_message_read(message, "sss", &name, &old_owner, &new_owner) <= 0) return;
  // Before the list, the list tells.
  if (!listed_ || !IsWanted(name, wanted_)) return;
  SetOwner(name, new_owner);
}

void MprisPlayer::SetOwner(const std::string& name, const char* owner) {
  size_t at = NameAt(name);
  const bool listed = at < names_.size() && names_[at].name == name;
  if (owner[0] == 0) {
    if (listed) names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    if (!listed) {
      names_.emplace(names_.begin() + static_cast<std::ptrdiff_t>(at));
      names_[at].name.assign(name);
    }
    Name& changed = names_[at];
    if (changed.owner != owner) {
      changed.owner.assign(owner);
      changed.group.clear();
      changed.grouping = false;
      // Another name of the same owner tells its player.
      for (const Name& other : names_) {
        if (&other != &changed && other.owner == changed.owner) {
          changed.group = other.group;
          changed.grouping = other.grouping;
          break;
        }
      }
    }
  }
  ForgetLeft();
}

void MprisPlayer::SetGroup(const std::string& owner, const std::string& group) {
  bool named = false;
  for (Name& name : names_) {
    if (name.owner != owner) continue;
    name.group.assign(group);
    named = true;
  }
  if (named && PlayerOf(group) == nullptr) {
    players_.emplace_back();
    players_.back().group.assign(group);
    players_.back().owner.assign(owner);
  }
}

void MprisPlayer::ForgetLeft() {
  for (size_t i = players_.size(); i-- > 0;) {
    const std::string& group = players_[i].group;
    bool named = std::any_of(names_.begin(), names_.end(),
                             [&group](const Name& name) { return name.group == group; });
    if (!named) {
      players_.erase(players_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A player whose connection it was asked at has left is asked at another.
    Player& player = players_[i];
    const Name* same_owner = nullptr;
    const Name* same_group = nullptr;
    for (const Name& name : names_) {
      if (name.owner == player.owner) same_owner = &name;
      if (name.group == group) same_group = &name;
    }
    if (same_owner == nullptr) player.owner = same_group->owner;
  }
}

void MprisPlayer::OnPropertiesChanged(sd_bus_message* message) {
  Player* player = PlayerOfSender(sd_bus_message_get_sender(message));
  const char* interface = nullptr;
  if (player == nullptr || sd_bus_message_read(message, "s", &interface) <= 0) return;
  if (std::strcmp(interface, kPlayerInterface) != 0 && std::strcmp(interface, kRootInterface) != 0)
    return;
  if (sd_bus_message_enter_container(message, 'a', "{sv}") <= 0) return;
  ReadProperties(message, player, NowMicroseconds());
  sd_bus_message_exit_container(message);
  // A property named without its value, or a player that did not answer
  // before: all of it is asked again.
  bool invalidated = false;
  if (sd_bus_message_enter_container(message, 'a', "s") > 0) {
    const char* name = nullptr;
    while (!invalidated && sd_bus_message_read_basic(message, 's', &name) > 0) {
      invalidated = std::strcmp(name, "PlaybackStatus") == 0 ||
                    std::strcmp(name, "Metadata") == 0 || std::strcmp(name, "Rate") == 0 ||
                    std::strcmp(name, "Identity") == 0;
    }
  }
  if ((invalidated && player->asked == Asked::Answered) || player->asked == Asked::Silent) {
    player->asked = Asked::No;
  }
}

void MprisPlayer::OnSeeked(sd_bus_message* message) {
  Player* player = PlayerOfSender(sd_bus_message_get_sender(message));
  int64_t position = 0;
  if (player == nullptr || sd_bus_message_read(message, "x", &position) <= 0) return;
  SetPosition(player, position, NowMicroseconds());
}

void MprisPlayer::SetPosition(Player* player, int64_t position_us, uint64_t now) {
  // mpv gives a position a little before 0 when it loops.
  player->position_us = std::max<int64_t>(position_us, 0);
  player->position_at_us = now;
  player->position_asked = false;
}

int64_t MprisPlayer::PositionNow(const Player& player, uint64_t now) const {
  if (player.position_us < 0 || player.status != "Playing") return player.position_us;
  return PositionAfter(player.position_us, now - player.position_at_us, player.rate);
}

void MprisPlayer::ReadProperties(sd_bus_message* message, Player* player, uint64_t now) {
  bool track_changed = false, position_given = false;
  while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read_basic(message, 's', &key) <= 0) break;
    double number = 0;
    if (std::strcmp(key, "PlaybackStatus") == 0) {
      // The position carried so far stays with the player; from a pause on,
      // it stands still.
      if (player->position_us >= 0) SetPosition(player, PositionNow(*player, now), now);
      ReadVariantText(message, &scratch_status_);
      player->status.swap(scratch_status_);
    } else if (std::strcmp(key, "Metadata") == 0) {
      track_changed = ReadMetadata(message, player) || track_changed;
    } else if (std::strcmp(key, "Position") == 0) {
      position_given = ReadVariantNumber(message, &number);
      if (position_given) SetPosition(player, WholeMicroseconds(number), now);
    } else if (std::strcmp(key, "Rate") == 0) {
      if (ReadVariantNumber(message, &number) && number >= 0) {
        if (player->position_us >= 0) SetPosition(player, PositionNow(*player, now), now);
        player->rate = number;
      }
    } else if (std::strcmp(key, "Identity") == 0) {
      ReadVariantText(message, &player->identity);
    } else {
      sd_bus_message_skip(message, "v");
    }
    sd_bus_message_exit_container(message);
  }
  // A new track starts at its beginning, unless the player said where.
  if (track_changed && !position_given) SetPosition(player, 0, now);
}

bool MprisPlayer::ReadMetadata(sd_bus_message* message, Player* player) {
  const MetadataRead read = ReadMprisMetadata(message, &scratch_metadata_);
  // The chosen player keeps what it had; another is as a player that gave none.
  if (read == MetadataRead::NotMetadata ||
      (read == MetadataRead::TooLong && player->group == chosen_))
    return false;
  const MprisMetadata& now = scratch_metadata_;
  const MprisMetadata& before = player->metadata;
  const bool changed =
      now.track_id.empty()
          ? now.title != before.title || now.artist != before.artist || now.album != before.album
          : now.track_id != before.track_id;
  std::swap(player->metadata, scratch_metadata_);
  player->text.clear();
  if (!player->metadata.title.empty() && !player->metadata.artist.empty()) {
    AppendOnOneLine(player->metadata.artist, &player->text);
    player->text += " - ";
  }
  AppendOnOneLine(player->metadata.title, &player->text);
  return changed;
}

size_t MprisPlayer::NameAt(const std::string& name) const {
  return static_cast<size_t>(
      std::lower_bound(names_.begin(), names_.end(), name,
                       [](const Name& known, const std::string& n) { return known.name < n; }) -
      names_.begin());
}

MprisPlayer::Player* MprisPlayer::PlayerOf(const std::string& group) {
  for (Player& player : players_) {
    if (player.group == group) return &player;
  }
  return nullptr;
}

const MprisPlayer::Player* MprisPlayer::PlayerOf(const std::string& group) const {
  return const_cast<MprisPlayer*>(this)->PlayerOf(group);
}

MprisPlayer::Player* MprisPlayer::PlayerOfSender(const char* sender) {
  if (sender == nullptr) return nullptr;
  for (const Name& name : names_) {
    if (name.owner == sender) return name.group.empty() ? nullptr : PlayerOf(name.group);
  }
  return nullptr;
}

const std::string* MprisPlayer::KeyOf(const std::string& group) const {
  const std::string* key = nullptr;
  for (const Name& name : names_) {
    if (name.group == group && (key == nullptr || name.name.size() < key->size())) {
      key = &name.name;
    }
  }
  return key;
}

bool MprisPlayer::ReadIncoming(uint64_t deadline) {
  bool came = false;
  // A player that floods the bus with signals ends the look at its end.
  while (Left(deadline) > 0) {
    int processed = sd_bus_process(bus_, nullptr);
    if (processed < 0 || sd_bus_is_open(bus_) <= 0) return false;
    if (processed > 0) {
      came = true;
      continue;
    }
    // A large message comes in pieces, each one once the bus sees room for
    // it: while something comes, a moment more for the rest of it.
    if (!came || sd_bus_wait(bus_, std::min(Left(deadline), kPieceMicroseconds)) <= 0) break;
    came = false;
  }
  return true;
}

MprisFound MprisPlayer::Look(std::string* title) {
  title->clear();
  calls_ = 0;
  const uint64_t deadline = NowMicroseconds() + kLookMicroseconds;
  if (!Connect(deadline)) return MprisFound::NoBus;
  // With no player chosen, a sign of life of the bus at the look after the
  // one that listed the names, then once in kPingMicroseconds: a bus that
  // stopped answering finds nothing, without a call every second.
  bool pinged = false;
  if (listed_ && chosen_.empty() && !pinging_ && NowMicroseconds() >= ping_due_us_) {
    pinged = pinging_ = Send(CallKind::Ping, std::string(), kBusName, kBusPath,
                             "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr);
    alive_ = false;
    ping_due_us_ = NowMicroseconds() + kPingMicroseconds;
  }
  if (!listed_ && !listing_) {
    listing_ = Send(CallKind::ListNames, std::string(), kBusName, kBusPath, kBusName, "ListNames",
                    nullptr, nullptr);
  }
  bool open = ReadIncoming(deadline);
  while (open) {
    SendAsks();
    if (calls_out_.empty() || Left(deadline) == 0) break;
    sd_bus_wait(bus_, Left(deadline));
    open = ReadIncoming(deadline);
  }
  if (!open) {
    Disconnect();
    return MprisFound::NoBus;
  }

  const Player* choice = nullptr;
  for (const Name& name : names_) {
    const Player* player = name.group.empty() ? nullptr : PlayerOf(name.group);
    if (player != nullptr && player->status == "Playing") {
      choice = player;
      break;
    }
  }
  if (choice != nullptr) {
    title->assign(choice->text);
    chosen_.assign(choice->group);
  } else {
    chosen_.clear();
  }
  // The bus is there but too slow to answer: nothing is known of it.
  if (!listed_ || (pinged && !alive_ && choice == nullptr)) return MprisFound::NoBus;
  return names_.empty() ? MprisFound::NoPlayer : MprisFound::Player;
}

void MprisPlayer::AddPlayers(PlayersNow* players) const {
  const uint64_t now = NowMicroseconds();
  for (size_t i = 0; i < names_.size(); ++i) {
    const std::string& group = names_[i].group;
    const Player* player = group.empty() ? nullptr : PlayerOf(group);
    // Each player once, at its first name.
    if (player == nullptr || !player->known ||
        std::any_of(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(i),
                    [&group](const Name& name) { return name.group == group; })) {
      continue;
    }
    players->emplace_back();
    PlayerNow& now_playing = players->back();
    const std::string& key = *KeyOf(group);
    now_playing.key = key;
    now_playing.name = player->identity.empty() ? std::string(PlainName(key)) : player->identity;
    now_playing.source = "mpris";
    now_playing.playback = player->status == "Playing"  ? Playback::Playing
                           : player->status == "Paused" ? Playback::Paused
                                                        : Playback::Stopped;
    now_playing.artist = player->metadata.artist;
    now_playing.title = player->metadata.title;
    now_playing.album = player->metadata.album;
    now_playing.track_id = player->metadata.track_id;
    now_playing.length_ms = player->metadata.length_us < 0 ? -1 : player->metadata.length_us / 1000;
    int64_t position = PositionNow(*player, now);
    if (position >= 0 && player->metadata.length_us > 0)
      position = std::min(position, player->metadata.length_us);
    now_playing.position_ms = position < 0 ? -1 : position / 1000;
    now_playing.shown = player->text;
  }
}
