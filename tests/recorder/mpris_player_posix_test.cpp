// The MPRIS reader against the stand-in MPRIS player on a session bus of the
// test's own: the title text, the choice of the player, a player or a bus
// that goes away or does not answer.
#include "recorder/mpris_player_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/private_session_bus_posix.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/stand_in_mpris_player_posix.h"

namespace {

struct Seen {
  MprisFound found;
  std::string title;
};

Seen LookOnce(MprisPlayer& player) {
  Seen seen{MprisFound::NoBus, "<unset>"};
  seen.found = player.Look(&seen.title);
  EXPECT_LE(player.LastBusCalls(), MprisPlayer::kMaxBusCalls);
  return seen;
}

// Looks until `player` shows `title`, at most `most` times: the looks it took,
// or 0. The looks before it must show a player and `before`.
int LooksUntil(MprisPlayer& player, const std::string& before, const std::string& title, int most) {
  for (int look = 1; look <= most; ++look) {
    Seen seen = LookOnce(player);
    EXPECT_EQ(seen.found, MprisFound::Player);
    if (seen.title == title) return look;
    EXPECT_EQ(seen.title, before) << "at look " << look;
  }
  return 0;
}

#define EXPECT_SEEN(player, expected_found, expected_title) \
  do {                                                      \
    Seen seen = LookOnce(player);                           \
    EXPECT_EQ(seen.found, expected_found);                  \
    EXPECT_EQ(seen.title, expected_title);                  \
  } while (false)

TEST(MprisPlayerTest, TitleIsArtistsThenTitleOfAPlayingPlayer) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer stand_in(bus, "stand_in");
  const std::string kLong(20000, 'x');
  struct Case {
    const char* name;
    const char* status;
    const char* title;
    std::vector<std::string> artists;
    const char* text;
  };
  const Case kCases[] = {
      {"one artist", "Playing", "One More Time", {"Daft Punk"}, "Daft Punk - One More Time"},
      {"artists joined", "Playing", "Title", {"A", "B", "C"}, "A, B, C - Title"},
      {"no artist", "Playing", "Only Title", {}, "Only Title"},
      {"empty artists left out", "Playing", "T", {"", "B", ""}, "B - T"},
      {"only an empty artist", "Playing", "Bare", {""}, "Bare"},
      {"no title", "Playing", "", {"Artist"}, ""},
      {"UTF-8 as it is", "Playing", "J\xC3\xB3ga", {"Bj\xC3\xB6rk"}, "Bj\xC3\xB6rk - J\xC3\xB3ga"},
      {"line ends and tabs become blanks",
       "Playing",
       "Two\\nLines\\tTab",
       {"A\\nB"},
       "A B - Two Lines Tab"},
      {"paused", "Paused", "Held", {"Artist"}, ""},
      {"stopped", "Stopped", "Ended", {"Artist"}, ""},
      {"status of another letter case", "playing", "Lower", {"Artist"}, ""},
      {"a title longer than any title needs is dropped", "Playing", kLong.c_str(), {"A"}, ""},
      {"so are artists that are",
       "Playing",
       "T",
       {kLong.substr(0, 9000), kLong.substr(0, 9000)},
       ""},
      {"the next title is taken", "Playing", "Short", {"A"}, "A - Short"},
  };
  MprisPlayer player("");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    stand_in.Show(c.status, c.title, c.artists);
    EXPECT_SEEN(player, MprisFound::Player, c.text);
  }
}

TEST(MprisPlayerTest, FirstPlayingPlayerInNameOrderOrTheWantedOne) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  // Started so that the bus does not list them in name order.
  StandInMprisPlayer vlc_two(bus, "vlc.instance2"), beta(bus, "beta"), alpha(bus, "alpha"),
      vlc_one(bus, "vlc.instance1"), vlcx(bus, "vlcx");
  vlc_two.Show("Playing", "Vlc Two");
  beta.Show("Playing", "Beta");
  alpha.Show("Paused", "Alpha");
  vlc_one.Show("Paused", "Vlc One");
  vlcx.Show("Playing", "Vlcx");
  struct Case {
    const char* wanted;
    MprisFound found;
    const char* text;
  };
  const Case kCases[] = {
      {"", MprisFound::Player, "Beta"},  // alpha is paused
      {"alpha", MprisFound::Player, ""},          {"beta", MprisFound::Player, "Beta"},
      {"vlc", MprisFound::Player, "Vlc Two"},  // an instance suffix; instance1 is paused
      {"vlc.instance1", MprisFound::Player, ""},  {"vlcx", MprisFound::Player, "Vlcx"},
      {"vl", MprisFound::NoPlayer, ""},  // neither the name nor an instance of it
      {"vlc.instance", MprisFound::NoPlayer, ""}, {"gamma", MprisFound::NoPlayer, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.wanted);
    MprisPlayer player(c.wanted);
    EXPECT_SEEN(player, c.found, c.text);
  }

  MprisPlayer any("");
  alpha.Show("Playing", "Alpha");
  EXPECT_SEEN(any, MprisFound::Player, "Alpha");
  alpha.Leave();
  EXPECT_SEEN(any, MprisFound::Player, "Beta");
  beta.Show("Stopped", "Beta");
  vlcx.Leave();
  // vlc.instance1 is paused, vlc.instance2 plays.
  EXPECT_SEEN(any, MprisFound::Player, "Vlc Two");
  vlc_two.Leave();
  EXPECT_SEEN(any, MprisFound::Player, "");
  beta.Leave();
  vlc_one.Leave();
  EXPECT_SEEN(any, MprisFound::NoPlayer, "");
}

TEST(MprisPlayerTest, PlayerThatDoesNotAnswerIsPassedOverUnlessItWasPlaying) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer first(bus, "first"), second(bus, "second");
  first.Show("Paused", "First");
  second.Show("Playing", "Second");
  MprisPlayer player("");
  EXPECT_SEEN(player, MprisFound::Player, "Second");
  // A stopped process keeps its bus name but answers nothing.
  ASSERT_EQ(kill(static_cast<pid_t>(first.Id()), SIGSTOP), 0);
  EXPECT_SEEN(player, MprisFound::Player, "Second");
  ASSERT_EQ(kill(static_cast<pid_t>(first.Id()), SIGCONT), 0);

  first.Show("Playing", "First");
  EXPECT_SEEN(player, MprisFound::Player, "First");
  ASSERT_EQ(kill(static_cast<pid_t>(first.Id()), SIGSTOP), 0);
  // The play goes on while the player is too slow to answer.
  EXPECT_SEEN(player, MprisFound::Player, "First");
  EXPECT_SEEN(player, MprisFound::Player, "First");
  ASSERT_EQ(kill(static_cast<pid_t>(first.Id()), SIGCONT), 0);
  first.Show("Paused", "First");
  EXPECT_SEEN(player, MprisFound::Player, "Second");
}

// Players that never answer, earlier in bus-name order, cost their time-out
// once: then every look reaches the one that plays, until one of them
// changes (here: it sends a signal when its track changes).
TEST(MprisPlayerTest, PlayersThatNeverAnswerStarveNoLook) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer a(bus, "a"), b(bus, "b"), c(bus, "c"), playing(bus, "z");
  for (StandInMprisPlayer* mute : {&a, &b, &c}) mute->Show("Paused", "Mute");
  playing.Show("Playing", "Song 1");
  for (StandInMprisPlayer* mute : {&a, &b, &c}) {
    ASSERT_EQ(kill(static_cast<pid_t>(mute->Id()), SIGSTOP), 0);
  }
  MprisPlayer player("");
  // The first looks may spend their time on the time-outs.
  EXPECT_NE(LooksUntil(player, "", "Song 1", 3), 0);
  for (int song = 2; song <= 6; ++song) {
    SCOPED_TRACE(song);
    playing.Show("Playing", "Song " + std::to_string(song));
    EXPECT_SEEN(player, MprisFound::Player, "Song " + std::to_string(song));
  }
  ASSERT_EQ(kill(static_cast<pid_t>(a.Id()), SIGCONT), 0);
  a.Show("Playing", "Back");
  EXPECT_NE(LooksUntil(player, "Song 6", "Back", 2), 0);
  for (StandInMprisPlayer* mute : {&b, &c}) {
    ASSERT_EQ(kill(static_cast<pid_t>(mute->Id()), SIGCONT), 0);
  }
}

TEST(MprisPlayerTest, EveryPlayerOfManyIsAskedWithinAFewLooks) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  // A desktop's players, started out of bus-name order; vlc comes last.
  StandInMprisPlayer vlc(bus, "vlc"), kde(bus, "kdeconnect"), tab2(bus, "chromium.instance2"),
      plasma(bus, "plasma-browser-integration"), tab1(bus, "chromium.instance1"),
      firefox(bus, "firefox.instance_1_23");
  for (StandInMprisPlayer* idle : {&kde, &tab2, &plasma, &tab1}) idle->Show("Paused", "Idle");
  firefox.Show("Stopped", "Clip");
  vlc.Show("Playing", "Sixth");
  // Besides the chosen one, at least three of the other five a look.
  constexpr int kLooks = 2;
  MprisPlayer player("");
  EXPECT_NE(LooksUntil(player, "", "Sixth", kLooks), 0);

  // A player earlier in bus-name order takes over; when it pauses, the
  // later one that still plays comes back at the next look.
  firefox.Show("Playing", "Clip");
  EXPECT_NE(LooksUntil(player, "Sixth", "Clip", kLooks), 0);
  EXPECT_SEEN(player, MprisFound::Player, "Clip");
  firefox.Show("Paused", "Clip");
  EXPECT_SEEN(player, MprisFound::Player, "Sixth");
  // vlc, asked last while it played, pauses with the player chosen over it:
  // it is asked again before its title is taken, so that a paused player
  // gives no title. Each round makes a different number of looks before, so
  // that the players asked in turn at that look differ: some rounds reach
  // vlc in turn, others do not.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    tab1.Show("Playing", "First");
    EXPECT_NE(LooksUntil(player, "Sixth", "First", kLooks), 0);
    for (int look = 0; look < round; ++look) EXPECT_SEEN(player, MprisFound::Player, "First");
    vlc.Show("Paused", "Sixth");
    tab1.Show("Paused", "First");
    EXPECT_SEEN(player, MprisFound::Player, "");
    vlc.Show("Playing", "Sixth");
    EXPECT_NE(LooksUntil(player, "", "Sixth", kLooks), 0);
  }
}

TEST(MprisPlayerTest, StatusLeftFromAnEarlierLookGivesNoTitle) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  std::vector<std::unique_ptr<StandInMprisPlayer>> players;
  for (char n = '1'; n <= '6'; ++n) {
    players.push_back(std::make_unique<StandInMprisPlayer>(bus, std::string("p") + n));
    players.back()->Show("Playing", std::string("Title ") + n);
  }
  MprisPlayer player("");
  // Two looks ask all six, and all are known to play.
  EXPECT_SEEN(player, MprisFound::Player, "Title 1");
  EXPECT_SEEN(player, MprisFound::Player, "Title 1");
  // Five stop at once: one look cannot ask them all again, and a player it
  // did not reach must not give its title on a status from before.
  for (int i = 0; i < 5; ++i) players[i]->Show("Paused", "Title " + std::to_string(i + 1));
  bool found = false;
  for (int look = 0; look < 3 && !found; ++look) {
    Seen seen = LookOnce(player);
    EXPECT_EQ(seen.found, MprisFound::Player);
    found = seen.title == "Title 6";
    if (!found) {
      EXPECT_EQ(seen.title, "") << "at look " << look;
    }
  }
  EXPECT_TRUE(found);
}

TEST(MprisPlayerTest, BusTooSlowToListTheNamesKeepsThePlayGoing) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer stand_in(bus, "stand_in");
  stand_in.Show("Playing", "Song", {"Artist"});
  MprisPlayer player(""), none_chosen("absent");
  EXPECT_SEEN(player, MprisFound::Player, "Artist - Song");
  EXPECT_SEEN(none_chosen, MprisFound::NoPlayer, "");
  // A stopped daemon keeps the connections open but answers nothing, not
  // even ListNames.
  const pid_t daemon = static_cast<pid_t>(bus.DaemonId());
  ASSERT_GT(daemon, 0);
  ASSERT_EQ(kill(daemon, SIGSTOP), 0);
  EXPECT_SEEN(player, MprisFound::Player, "Artist - Song");
  EXPECT_SEEN(player, MprisFound::Player, "Artist - Song");
  EXPECT_SEEN(none_chosen, MprisFound::NoBus, "");
  ASSERT_EQ(kill(daemon, SIGCONT), 0);
  // The answers that came too late are dropped; the next look is as before.
  EXPECT_SEEN(player, MprisFound::Player, "Artist - Song");
  EXPECT_SEEN(none_chosen, MprisFound::NoPlayer, "");
  stand_in.Show("Paused", "Song", {"Artist"});
  EXPECT_SEEN(player, MprisFound::Player, "");
}

TEST(MprisPlayerTest, NoBusIsNothingFoundAndALaterBusIsFound) {
  std::string empty = MakeTempFolder();
  ASSERT_FALSE(empty.empty());
  ScopedVariable no_address("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedVariable runtime("XDG_RUNTIME_DIR", empty.c_str());
  MprisPlayer player("");
  EXPECT_SEEN(player, MprisFound::NoBus, "");
  runtime.Set(nullptr);
  EXPECT_SEEN(player, MprisFound::NoBus, "");
  {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    StandInMprisPlayer stand_in(bus, "stand_in");
    stand_in.Show("Playing", "Found", {"Later"});
    EXPECT_SEEN(player, MprisFound::Player, "Later - Found");
    // Without the address, $XDG_RUNTIME_DIR/bus.
    ScopedVariable by_folder_only("DBUS_SESSION_BUS_ADDRESS", nullptr);
    MprisPlayer by_folder("");
    EXPECT_SEEN(by_folder, MprisFound::Player, "Later - Found");
    bus.Stop();
    EXPECT_SEEN(player, MprisFound::NoBus, "");
    EXPECT_SEEN(player, MprisFound::NoBus, "");
  }
  // A new session, at another address.
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  EXPECT_SEEN(player, MprisFound::NoPlayer, "");
  StandInMprisPlayer stand_in(bus, "stand_in");
  stand_in.Show("Playing", "Again");
  EXPECT_SEEN(player, MprisFound::Player, "Again");
}

// The players are followed by their signals: after the first look a look
// asks nothing, a new title included; with no player chosen the bus is asked
// for a sign of life at the next look, not at every one.
TEST(MprisPlayerTest, LooksAfterTheFirstAskTheBusNothing) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer stand_in(bus, "stand_in");
  stand_in.Show("Playing", "Song", {"Artist"});
  MprisPlayer any(""), none("absent");
  EXPECT_SEEN(any, MprisFound::Player, "Artist - Song");
  EXPECT_GT(any.LastBusCalls(), 0);
  for (const char* title : {"Song", "Song", "Next", "Next"}) {
    SCOPED_TRACE(title);
    if (std::string(title) == "Next") stand_in.Show("Playing", title, {"Artist"});
    EXPECT_SEEN(any, MprisFound::Player, std::string("Artist - ") + title);
    EXPECT_EQ(any.LastBusCalls(), 0);
  }
  const int kCalls[] = {1, 0, 0};  // after the listing look
  EXPECT_SEEN(none, MprisFound::NoPlayer, "");
  for (int calls : kCalls) {
    EXPECT_SEEN(none, MprisFound::NoPlayer, "");
    EXPECT_EQ(none.LastBusCalls(), calls);
  }
}

// A socket that takes connections and never says a word.
class MuteBus {
 public:
  MuteBus() : folder_(MakeTempFolder()), path_(folder_ + "/bus") {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    path_.copy(address.sun_path, sizeof(address.sun_path) - 1);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(listen(listener_, 8), 0);
  }
  ~MuteBus() { close(listener_); }
  std::string Address() const { return "unix:path=" + path_; }

 private:
  std::string folder_, path_;
  int listener_ = -1;
};

TEST(MprisPlayerTest, BusThatNeverAnswersHoldsNoLook) {
  MuteBus mute;
  ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", mute.Address().c_str());
  MprisPlayer player("");
  for (int look = 0; look < 3; ++look) {
    // sd-bus alone would wait 25 s or more for the greeting.
    auto seen = std::async(std::launch::async, [&] { return LookOnce(player); });
    ASSERT_EQ(seen.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(seen.get().found, MprisFound::NoBus);
  }
}

}  // namespace
