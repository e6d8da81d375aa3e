// The media players as MPRIS shows them on the session bus (Linux only), read
// through sd-bus by following what they signal.
//
// The players are the bus names "org.mpris.MediaPlayer2.*". The wanted name
// (PLOGD_PLAYER) narrows them to those whose name after that prefix equals
// it or begins with it and a dot (an instance suffix, as "vlc.instance42" for
// "vlc"); the other names are not followed at all. One process is one player
// however many of these names it owns, even on several connections (VLC owns
// "...vlc" and "...vlc.instance<pid>", each on a connection of its own, and
// signals on both): names are grouped by the process of their owner, as the
// bus tells it, and the player's key is the shortest of its names.
//
// The title text: of the names in bus-name order, the first whose player's
// PlaybackStatus is "Playing" is chosen; its title text is the xesam:artist
// values joined by ", ", then " - ", then xesam:title; without an artist just
// the title, without a title the empty text. Players that are there but not
// playing give the empty text, as a paused player's window does.
//
// The first look connects, subscribes to NameOwnerChanged of the players'
// names and to PropertiesChanged and Seeked at the players' path, lists the
// names once, asks the bus for the owner of each and its process, and each
// new player once for all of its properties (GetAll of org.mpris.MediaPlayer2.Player and of
// org.mpris.MediaPlayer2). A name that gets an owner later is asked in the
// same way. From then on a look only reads what came in, without waiting,
// and answers from the state kept for each player. The exceptions, each one
// call: a look with no player chosen asks the bus for a sign of life at the
// look after the one that listed the names, then once in kPingMicroseconds
// (a bus that stopped answering finds nothing, and a chosen player goes on
// without it); a playing player whose position, carried forward by the
// elapsed time times its Rate, has passed its track's length is asked for its
// Position once (a loop that a player does not signal).
//
// The session bus is DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus.
// Without one, or when it cannot be reached, a look finds nothing and the next
// look tries to connect again, once. One look sends at most kMaxBusCalls
// calls (the rest wait for the next look), each answered within
// kCallMicroseconds or given up, and waits at most kLookMicroseconds in all.
// A player that does not answer counts as not playing and is asked again only
// when it signals or its name changes owner; a player that was chosen keeps
// its title as long as it signals nothing else, and so does the chosen player
// when the bus itself is too slow to answer while the connection stays open,
// so that a moment of load never breaks a play in two. Metadata whose title
// text would be longer than any title needs is dropped: the chosen player
// keeps its title, another one has none. What stays from look to look is a
// name for each listed name and a state for each player, their strings
// reused; a player that leaves is forgotten, so memory stays flat however long
// the recorder runs.
#ifndef PLOG_RECORDER_MPRIS_PLAYER_POSIX_H_
#define PLOG_RECORDER_MPRIS_PLAYER_POSIX_H_

#include <cstdint>
#include <string>
#include <vector>

#include "recorder/mpris_metadata_posix.h"
#include "recorder/player_now.h"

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
  static constexpr int kMaxBusCalls = 64;
  static constexpr uint64_t kCallMicroseconds = 100000;
  static constexpr uint64_t kLookMicroseconds = 300000;
  static constexpr uint64_t kPingMicroseconds = 60000000;

  // `wanted`: the player's name after "org.mpris.MediaPlayer2."; empty: any.
  explicit MprisPlayer(std::string wanted);
  ~MprisPlayer();
  MprisPlayer(const MprisPlayer&) = delete;
  MprisPlayer& operator=(const MprisPlayer&) = delete;

  // One look at the bus. `*title` becomes the chosen player's title text in
  // UTF-8, control characters turned into blanks so that it stays one line;
  // empty unless a player plays.
  MprisFound Look(std::string* title);

  // Adds every player whose state the last look knew, in the order of their
  // keys, source "mpris". `shown` is its title text whatever its status.
  void AddPlayers(PlayersNow* players) const;

  // Calls sent by the last look, for the benchmark and the tests.
  int LastBusCalls() const { return calls_; }

 private:
  enum class Asked { No, Asking, Answered, Silent };
  enum class CallKind {
    ListNames,
    Owner,
    Process,
    PlayerProperties,
    RootProperties,
    Position,
    Ping
  };

  struct Name {
    std::string name;   // the whole bus name
    std::string owner;  // its unique owner; empty until known
    // Its player: the owner's process ("pid 42"), or the owner where the bus
    // cannot tell; empty until known.
    std::string group;
    bool asking = false;    // for its owner
    bool grouping = false;  // for its owner's process
  };
  struct Player {
    std::string group;  // as its names'
    std::string owner;  // the connection it is asked at
    Asked asked = Asked::No;
    bool known = false;  // its player properties have been read
    int asking = 0;      // calls for its properties not answered yet
    std::string status, identity;
    MprisMetadata metadata;
    std::string text;          // the title text
    int64_t position_us = -1;  // at position_at_us; -1 where not known
    uint64_t position_at_us = 0;
    double rate = 1.0;
    bool position_asked = false;  // asked once since it passed the length
  };
  struct Call {
    uint64_t cookie = 0;
    CallKind kind = CallKind::Ping;
    std::string of;  // the bus name (Owner), the owner (Process) or the group (the others)
  };

  bool Connect(uint64_t deadline);
  // Closes the connection and forgets its players and the chosen one.
  void Disconnect();
  // Sends `member` to `destination`, answered at OnReply; false when the
  // look's calls are spent or the message could not be made.
  // The string arguments `first` and `second` where they are not null.
  bool Send(CallKind kind, const std::string& of, const char* destination, const char* path,
            const char* interface, const char* member, const char* first, const char* second);
  // Asks what is not known yet: the owners of new names, the properties of
  // new players, the position of one past its track's end.
  void SendAsks();
  // Processes what came in, without waiting, until none is left or the look's
  // time is up; false when the bus has gone.
  bool ReadIncoming(uint64_t deadline);
  friend struct MprisReplies;  // hands the replies to OnReply
  void OnReply(sd_bus_message* reply);
  void OnListed(sd_bus_message* reply);
  void OnOwnerChanged(sd_bus_message* message);
  void OnPropertiesChanged(sd_bus_message* message);
  void OnSeeked(sd_bus_message* message);
  // Reads an a{sv} of the player's properties into `*player`.
  void ReadProperties(sd_bus_message* message, Player* player, uint64_t now);
  // Reads Metadata's variant; keeps the chosen player's title where it is too
  // long. True where the track changed.
  bool ReadMetadata(sd_bus_message* message, Player* player);
  void SetPosition(Player* player, int64_t position_us, uint64_t now);
  // Gives `name` the owner `owner` (empty: the name has none).
  void SetOwner(const std::string& name, const char* owner);
  // Puts the names of `owner` in `group`, a new player where none has it.
  void SetGroup(const std::string& owner, const std::string& group);
  size_t NameAt(const std::string& name) const;
  Player* PlayerOf(const std::string& group);
  const Player* PlayerOf(const std::string& group) const;
  // The player whose names `sender` owns, or null.
  Player* PlayerOfSender(const char* sender);
  // The player's key: the shortest of its names.
  const std::string* KeyOf(const std::string& group) const;
  // Forgets the players that own no name any more.
  void ForgetLeft();
  int64_t PositionNow(const Player& player, uint64_t now) const;

  std::string wanted_;
  sd_bus* bus_ = nullptr;
  bool listed_ = false;
  bool listing_ = false;
  bool pinging_ = false;
  bool alive_ = false;              // the last sign of life asked for came
  uint64_t ping_due_us_ = 0;        // when the next one is asked
  std::vector<Name> names_;         // the wanted names, in bus-name order
  std::vector<Player> players_;     // one for each group of names_
  std::vector<Call> calls_out_;     // sent and not answered yet
  std::string chosen_;              // the group of the player chosen at the last look, or empty
  std::string scratch_status_;      // reused
  MprisMetadata scratch_metadata_;  // reused
  int calls_ = 0;
};

#endif  // PLOG_RECORDER_MPRIS_PLAYER_POSIX_H_
