// The media player as MPRIS shows it on the session bus (Linux only), read
// through sd-bus.
//
// The players are the bus names "org.mpris.MediaPlayer2.*". The wanted name
// (PLOGD_PLAYER) narrows them to the one whose name after that prefix equals
// it or begins with it and a dot (an instance suffix, as "vlc.instance42" for
// "vlc"). Of these, in bus-name order, the first whose PlaybackStatus is
// "Playing" is chosen; its title text is the xesam:artist values joined by
// ", ", then " - ", then xesam:title; without an artist just the title,
// without a title the empty text. Players that are there but not playing give
// the empty text, as a paused player's window does.
//
// A desktop may list many players (a browser has one per tab with media), so
// a look does not ask them all: it keeps each listed player's last known
// status and asks the player chosen at the last look, then the first one
// known to play until one that it asked still does, then the others in turn,
// carried on from look to look, up to kMaxStatusCalls in all. Only a status
// asked in the same look gets a title, never one kept from before. With N
// players each one is asked within about N / 3 looks; one not asked yet
// counts as not playing, one that left the bus is forgotten.
//
// The session bus is DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus.
// Without one, or when it cannot be reached, a look finds nothing and the next
// look tries to connect again, once. One look makes at most kMaxBusCalls
// calls, each waiting at most kCallMicroseconds, all of them together at most
// kLookMicroseconds. A player that does not answer in time counts as not
// playing, except the one chosen at the last look: it keeps its title, and so
// it does when the bus itself is too slow to list the names while the
// connection stays open, so that a moment of load never breaks a play in two.
// Metadata whose title text would be longer than any title needs is
// dropped, as a player that gave none. Every message is freed within the look, and what stays is a
// name and a status for each listed player, so memory stays flat however long the recorder runs.
#ifndef PLOG_RECORDER_MPRIS_PLAYER_POSIX_H_
#define PLOG_RECORDER_MPRIS_PLAYER_POSIX_H_

#include <cstdint>
#include <string>
#include <vector>

struct sd_bus;
struct sd_bus_message;

// What one look at the session bus found.
enum class MprisFound {
  NoBus,     // no session bus is named, or it cannot be reached now
  NoPlayer,  // the bus has no player (of the wanted name)
  Player,    // a player; its title text may be empty
};

class MprisPlayer {
 public:
  // ListNames, the PlaybackStatus of at most four players, the owner of one
  // that did not answer, one Metadata.
  static constexpr int kMaxStatusCalls = 4;
  static constexpr int kMaxBusCalls = kMaxStatusCalls + 3;
  static constexpr uint64_t kCallMicroseconds = 100000;
  static constexpr uint64_t kLookMicroseconds = 300000;

  // `wanted`: the player's name after "org.mpris.MediaPlayer2."; empty: any.
  explicit MprisPlayer(std::string wanted);
  ~MprisPlayer();
  MprisPlayer(const MprisPlayer&) = delete;
  MprisPlayer& operator=(const MprisPlayer&) = delete;

  // One look at the bus. `*title` becomes the chosen player's title text in
  // UTF-8, control characters turned into blanks so that it stays one line;
  // empty unless a player plays.
  MprisFound Look(std::string* title);

  // Calls made by the last look, for the benchmark and the tests.
  int LastBusCalls() const { return calls_; }

 private:
  bool Connect(uint64_t deadline);
  // Closes the connection and forgets its players and the chosen one.
  void Disconnect();
  void DrainIncoming();
  // Calls `member`, with the string arguments `first` and `second` where they
  // are not null.
  // sd-bus's result: below 0 when refused, not answered in time
  // (-ETIMEDOUT) or the bus is gone; `*reply` is then null.
  int Call(const char* destination, const char* path, const char* interface, const char* member,
           const char* first, const char* second, uint64_t deadline, sd_bus_message** reply);
  bool ListPlayers(sd_bus_message** reply, uint64_t deadline);
  // The index of the first player in known_ whose name is not before `name`.
  size_t KnownAt(const char* name) const;
  // Makes known_ the listed players, each with its last known status.
  void UpdateKnown();
  // 1 playing, 0 not playing, below 0 as Call.
  int IsPlaying(const char* player, uint64_t deadline);
  // Asks known_[index] for its status and keeps the answer (no answer: not
  // playing); IsPlaying's result.
  int Ask(size_t index, uint64_t deadline);
  // The index in known_ of the first player known to play, or known_.size().
  size_t FirstPlaying() const;
  // Asks the players that are not asked yet in this look, in turn.
  void AskInTurn(uint64_t deadline);
  // False when the player gave no metadata.
  bool ReadTitle(const char* player, std::string* title, uint64_t deadline);
  // Asks the bus (not the player) for the owner of known_[index], so that a
  // signal of that owner can end its silence.
  void LearnOwner(size_t index, uint64_t deadline);
  // Watches for players that change: a new owner of a player's name, and a
  // signal of a player.
  void WatchChanges();
  void OnOwnerChanged(sd_bus_message* message);
  void OnPlayerSignal(sd_bus_message* message);

  struct Known {
    std::string name;
    bool playing = false;  // its last answer; false until it is asked
    bool asked = false;    // asked in this look
    bool silent = false;   // gave no answer in time; not asked until it changes
    std::string owner;     // of a silent player, its unique name where known
  };

  std::string wanted_;
  sd_bus* bus_ = nullptr;
  std::vector<const char*> players_;  // point into the ListNames reply; kept for its capacity
  std::vector<Known> known_;          // the listed players, in bus-name order
  std::vector<Known> next_known_;     // known_ being rebuilt; kept for its capacity
  std::string turn_;                  // the player asked last in turn; the next one follows it
  int status_calls_ = 0;              // status calls of this look
  std::string artist_;                // kept for its capacity
  std::string chosen_;                // the player chosen at the last look, or empty
  std::string chosen_title_;          // its title then
  int calls_ = 0;
  bool full_wait_ = false;  // the last call could wait kCallMicroseconds
};

#endif  // PLOG_RECORDER_MPRIS_PLAYER_POSIX_H_
