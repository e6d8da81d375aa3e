// The Linux recorder against MPRIS players on a session bus of the test's own:
// the stand-in MPRIS player (which `playerctl` must read as a real player),
// the real player mpv with its MPRIS plugin, two players at once, the one
// PLOGD_PLAYER names, a player that leaves the bus, and the player that plays
// among the many a desktop lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/plogd_test_support.h"
#include "tests/support/private_session_bus_posix.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/stand_in_mpris_player_posix.h"

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr char kPlayerctl[] = "/usr/bin/playerctl";

// The recorder of one test: MPRIS alone, the player PLOGD_PLAYER names, the
// now-playing line "<title>" or "none", and the play log. Its stop socket is
// in the runtime folder of the test's session bus.
class MprisRecorder {
 public:
  MprisRecorder(const std::string& folder, const char* wanted = nullptr)
      : MprisRecorder(folder, wanted, {}) {}
  // With the listen log `listens` too.
  static std::unique_ptr<MprisRecorder> WithListenLog(const std::string& folder,
                                                      const std::string& listens) {
    return std::unique_ptr<MprisRecorder>(new MprisRecorder(folder, nullptr, {listens}));
  }
  const std::string& now_playing() const { return now_playing_; }

  // Stops the recorder with /U; the titles of its play log.
  std::vector<std::string> Stop() {
    EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
    if (program_) {
      EXPECT_EQ(program_->Wait(kOutcomeMs), 0);
    }
    EXPECT_EQ(Shown(now_playing_), "none\r\n");
    return Titles(ReadRecords(log_));
  }

 private:
  MprisRecorder(const std::string& folder, const char* wanted,
                const std::vector<std::string>& listen_log)
      : now_playing_(JoinPath(folder, "np.txt")),
        log_(JoinPath(folder, "play.log")),
        source_("PLOGD_SOURCE", "mpris"),
        wanted_("PLOGD_PLAYER", wanted) {
    std::vector<std::string> arguments = {now_playing_, "<", ">", "none", log_};
    arguments.insert(arguments.end(), listen_log.begin(), listen_log.end());
    program_ = StartProgram("plogd", arguments);
    EXPECT_NE(program_, nullptr);
  }

  std::string now_playing_, log_;
  ScopedVariable source_, wanted_;
  std::unique_ptr<RunningProgram> program_;
};

// A tone of `seconds` made by sox, with its artist and title in Vorbis
// comments; empty where sox failed.
std::string MakeTone(const std::string& folder, const std::string& name, const std::string& artist,
                     const std::string& title, int seconds) {
  const std::string tags = JoinPath(folder, name + ".txt");
  const std::string tone = JoinPath(folder, name + ".ogg");
  if (!WriteWholeFile(tags, "ARTIST=" + artist + "\nTITLE=" + title + "\n")) return "";
  ProgramResult made =
      RunProgram("/usr/bin/sox", {"-n", "--comment-file", tags, "-r", "8000", "-c", "1", tone,
                                  "synth", std::to_string(seconds), "sine", "440"});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  return made.exit_code == 0 ? tone : "";
}

std::unique_ptr<RunningProgram> StartMpv(const std::vector<std::string>& options,
                                         const std::string& file) {
  std::vector<std::string> arguments = {"--no-config", "--script=/usr/lib/mpv-mpris/mpris.so",
                                        "--ao=null", "--vo=null"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(file);
  return StartProgram("/usr/bin/mpv", arguments);
}

// The events of the listens of the player `key`.
std::vector<ListenEvent> OfPlayer(const std::vector<ListenEvent>& events, const std::string& key) {
  std::vector<int64_t> ids;
  std::vector<ListenEvent> kept;
  for (const ListenEvent& event : events) {
    if (event.kind == ListenEventKind::Begin && event.player_key == key) ids.push_back(event.id);
    if (std::find(ids.begin(), ids.end(), event.id) != ids.end()) kept.push_back(event);
  }
  return kept;
}

TEST(PlogdMprisTest, StandInPlayerIsRecordedAndPlayerctlReadsIt) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer player(bus, "stand_in");
  player.Show("Playing", "One More Time", {"Daft Punk"});
  ProgramResult read = RunProgram(kPlayerctl, {"--player=stand_in", "metadata", "--format",
                                               "{{artist}} | {{title}} | {{status}}"});
  EXPECT_EQ(read.exit_code, 0) << read.err;
  EXPECT_EQ(read.out, "Daft Punk | One More Time | Playing\n");

  MprisRecorder recorder(bus.folder());
  EXPECT_SHOWN(recorder.now_playing(), "<Daft Punk - One More Time>\r\n");
  // The stored title is in the OEM code page, as a window's title is.
  player.Show("Playing", "Caf\xC3\xA9", {"Ann", "Bob"});
  EXPECT_SHOWN(recorder.now_playing(), "<Ann, Bob - Caf\x82>\r\n");
  player.Show("Paused", "Caf\xC3\xA9", {"Ann", "Bob"});
  EXPECT_SHOWN(recorder.now_playing(), "none\r\n");
  player.Show("Playing", "Caf\xC3\xA9", {"Ann", "Bob"});
  EXPECT_SHOWN(recorder.now_playing(), "<Ann, Bob - Caf\x82>\r\n");
  player.Leave();
  EXPECT_SHOWN(recorder.now_playing(), "none\r\n");
  player.Show("Playing", "Back");
  EXPECT_SHOWN(recorder.now_playing(), "<Back>\r\n");
  EXPECT_EQ(recorder.Stop(),
            (std::vector<std::string>{"Daft Punk - One More Time", "Ann, Bob - Caf\x82",
                                      "Ann, Bob - Caf\x82", "Back"}));
}

TEST(PlogdMprisTest, RealPlayerMpvIsRecordedAcrossAPause) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  // A short tone with its artist and title in Vorbis comments.
  const std::string tags = JoinPath(bus.folder(), "tags.txt");
  const std::string tone = JoinPath(bus.folder(), "tone.ogg");
  ASSERT_TRUE(WriteWholeFile(tags, "ARTIST=Test Artist\nTITLE=Test Title\n"));
  ProgramResult made = RunProgram("/usr/bin/sox", {"-n", "--comment-file", tags, "-r", "8000", "-c",
                                                   "1", tone, "synth", "2", "sine", "440"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  auto mpv = StartProgram("/usr/bin/mpv", {"--no-config", "--script=/usr/lib/mpv-mpris/mpris.so",
                                           "--ao=null", "--vo=null", "--loop-file=inf", tone});
  ASSERT_NE(mpv, nullptr);
  ASSERT_TRUE(bus.AwaitPlayer("mpv")) << "mpv did not come on the bus";

  MprisRecorder recorder(bus.folder());
  EXPECT_SHOWN(recorder.now_playing(), "<Test Artist - Test Title>\r\n");
  EXPECT_EQ(RunProgram(kPlayerctl, {"--player=mpv", "pause"}).exit_code, 0);
  EXPECT_SHOWN(recorder.now_playing(), "none\r\n");
  EXPECT_EQ(RunProgram(kPlayerctl, {"--player=mpv", "play"}).exit_code, 0);
  EXPECT_SHOWN(recorder.now_playing(), "<Test Artist - Test Title>\r\n");
  EXPECT_EQ(recorder.Stop(),
            (std::vector<std::string>{"Test Artist - Test Title", "Test Artist - Test Title"}));
}

// A pause and a resume of mpv is one listen, whose played time leaves the
// pause out.
TEST(PlogdMprisTest, APauseOfMpvIsOneListenWithoutThePausedTime) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  const std::string tone = MakeTone(bus.folder(), "tone", "Test Artist", "Test Title", 60);
  ASSERT_FALSE(tone.empty());
  auto mpv = StartMpv({}, tone);
  ASSERT_NE(mpv, nullptr);
  ASSERT_TRUE(bus.AwaitPlayer("mpv")) << "mpv did not come on the bus";
  const std::string listens = JoinPath(bus.folder(), "listen.log");
  auto recorder = MprisRecorder::WithListenLog(bus.folder(), listens);
  using Clock = std::chrono::steady_clock;
  EXPECT_SHOWN(recorder->now_playing(), "<Test Artist - Test Title>\r\n");
  const Clock::time_point shown = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(RunProgram(kPlayerctl, {"--player=mpv", "pause"}).exit_code, 0);
  const Clock::time_point paused = Clock::now();
  EXPECT_SHOWN(recorder->now_playing(), "none\r\n");
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(RunProgram(kPlayerctl, {"--player=mpv", "play"}).exit_code, 0);
  const Clock::time_point resumed = Clock::now();
  EXPECT_SHOWN(recorder->now_playing(), "<Test Artist - Test Title>\r\n");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(recorder->Stop(),
            (std::vector<std::string>{"Test Artist - Test Title", "Test Artist - Test Title"}));
  const Clock::time_point stopped = Clock::now();

  const std::vector<ListenEvent> events = ReadListens(listens);
  ASSERT_EQ(Kinds(events), "begin pause resume stop");
  const ListenEvent& begin = events[0];
  EXPECT_EQ(begin.artist, "Test Artist");
  EXPECT_EQ(begin.title, "Test Title");
  EXPECT_FALSE(begin.split);
  EXPECT_EQ(begin.source, "mpris");
  EXPECT_EQ(begin.player_key, "org.mpris.MediaPlayer2.mpv");
  EXPECT_EQ(begin.length_ms / 1000, 60);
  EXPECT_EQ(begin.stored, "Test Artist - Test Title");
  // Played: from the title's showing to the pause and from the resume to
  // the stop, each within a step either way.
  const auto ms = [](Clock::duration span) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
  };
  const int64_t played = ms(paused - shown) + ms(stopped - resumed);
  EXPECT_NEAR(events[3].played_ms, played, 2500);
  EXPECT_LT(events[3].played_ms, ms(stopped - shown) - 2000) << "the pause is no played time";
  EXPECT_EQ(events[1].played_ms, events[2].played_ms);
}

// mpv's --loop-file=2 plays the file three times: three listens.
TEST(PlogdMprisTest, EachRoundOfALoopedFileIsAListen) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  // Long enough that its start again is well back from where it was.
  const std::string tone = MakeTone(bus.folder(), "tone", "Loop Artist", "Loop Title", 12);
  ASSERT_FALSE(tone.empty());
  const std::string listens = JoinPath(bus.folder(), "listen.log");
  auto recorder = MprisRecorder::WithListenLog(bus.folder(), listens);
  auto mpv = StartMpv({"--loop-file=2"}, tone);
  ASSERT_NE(mpv, nullptr);
  EXPECT_SHOWN(recorder->now_playing(), "<Loop Artist - Loop Title>\r\n");
  EXPECT_EQ(mpv->Wait(60000), std::optional<int>(0));
  EXPECT_SHOWN(recorder->now_playing(), "none\r\n");
  recorder->Stop();
  const std::vector<ListenEvent> events = ReadListens(listens);
  EXPECT_EQ(Kinds(events), "begin end begin end begin end");
  for (const ListenEvent& event : events) {
    if (event.kind != ListenEventKind::End) continue;
    // Each round played whole, give or take a step.
    EXPECT_NEAR(event.played_ms, 12000, 2500);
  }
}

// Two mpv at once: each player's listens are its own, and a pause of the one
// leaves the other's listen be.
TEST(PlogdMprisTest, TwoPlayersAtOnceHaveListensOfTheirOwn) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  const std::string first_tone = MakeTone(bus.folder(), "first", "First", "One", 60);
  const std::string second_tone = MakeTone(bus.folder(), "second", "Second", "Two", 60);
  ASSERT_FALSE(first_tone.empty());
  ASSERT_FALSE(second_tone.empty());
  auto first = StartMpv({}, first_tone);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(bus.AwaitPlayer("mpv")) << "mpv did not come on the bus";
  auto second = StartMpv({}, second_tone);
  ASSERT_NE(second, nullptr);
  const std::string second_name = "mpv.instance" + std::to_string(second->Id());
  ASSERT_TRUE(bus.AwaitPlayer(second_name)) << "the second mpv did not come on the bus";
  const std::string listens = JoinPath(bus.folder(), "listen.log");
  auto recorder = MprisRecorder::WithListenLog(bus.folder(), listens);
  EXPECT_SHOWN(recorder->now_playing(), "<First - One>\r\n");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(RunProgram(kPlayerctl, {"--player=" + second_name, "pause"}).exit_code, 0);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  recorder->Stop();

  const std::vector<ListenEvent> events = ReadListens(listens);
  const std::vector<ListenEvent> of_first = OfPlayer(events, "org.mpris.MediaPlayer2.mpv");
  const std::vector<ListenEvent> of_second =
      OfPlayer(events, "org.mpris.MediaPlayer2." + second_name);
  EXPECT_EQ(Kinds(of_first), "begin stop");
  EXPECT_EQ(Kinds(of_second), "begin pause stop");
  EXPECT_EQ(of_first.size() + of_second.size(), events.size());
  ASSERT_FALSE(of_first.empty());
  ASSERT_FALSE(of_second.empty());
  EXPECT_EQ(of_first[0].title, "One");
  EXPECT_EQ(of_first[0].stored, "First - One") << "the recorded player's";
  EXPECT_EQ(of_second[0].title, "Two");
  EXPECT_EQ(of_second[0].stored, "");
  EXPECT_NE(of_first[0].id, of_second[0].id);
  EXPECT_GT(of_first.back().played_ms, of_second.back().played_ms + 1000);
}

TEST(PlogdMprisTest, PlayingPlayerOfTwoOrTheOneNamedIsRecorded) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer first(bus, "first"), second(bus, "second");
  first.Show("Paused", "Held", {"First"});
  second.Show("Playing", "Song", {"Second"});
  {
    MprisRecorder recorder(bus.folder());
    EXPECT_SHOWN(recorder.now_playing(), "<Second - Song>\r\n");
    second.Leave();
    EXPECT_SHOWN(recorder.now_playing(), "none\r\n");
    first.Show("Playing", "Held", {"First"});
    EXPECT_SHOWN(recorder.now_playing(), "<First - Held>\r\n");
    EXPECT_EQ(recorder.Stop(), (std::vector<std::string>{"Second - Song", "First - Held"}));
  }
  first.Show("Paused", "Held", {"First"});
  second.Show("Playing", "Song", {"Second"});
  MprisRecorder recorder(MakeTempFolder(), "first");
  // The named player is paused: the other one's play is not taken.
  EXPECT_SHOWN(recorder.now_playing(), "none\r\n");
  first.Show("Playing", "Named", {"First"});
  EXPECT_SHOWN(recorder.now_playing(), "<First - Named>\r\n");
  EXPECT_EQ(recorder.Stop(), (std::vector<std::string>{"First - Named"}));
}

TEST(PlogdMprisTest, PlayingPlayerAmongManyIsRecorded) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  // vlc comes after five other players in bus-name order.
  StandInMprisPlayer tab1(bus, "chromium.instance1"), tab2(bus, "chromium.instance2"),
      firefox(bus, "firefox.instance_1_23"), kde(bus, "kdeconnect"),
      plasma(bus, "plasma-browser-integration"), vlc(bus, "vlc");
  for (StandInMprisPlayer* idle : {&tab1, &tab2, &firefox, &kde, &plasma}) {
    idle->Show("Paused", "Idle");
  }
  vlc.Show("Playing", "Song", {"Vlc"});
  MprisRecorder recorder(bus.folder());
  EXPECT_SHOWN(recorder.now_playing(), "<Vlc - Song>\r\n");
  // An earlier player that starts to play takes over, and gives the play back.
  firefox.Show("Playing", "Clip", {"Tab"});
  EXPECT_SHOWN(recorder.now_playing(), "<Tab - Clip>\r\n");
  firefox.Show("Paused", "Clip", {"Tab"});
  EXPECT_SHOWN(recorder.now_playing(), "<Vlc - Song>\r\n");
  EXPECT_EQ(recorder.Stop(), (std::vector<std::string>{"Vlc - Song", "Tab - Clip", "Vlc - Song"}));
}

}  // namespace

// Metadata far larger than any title, to a recorder with little memory: the
// reply is dropped (no title, or the play before it goes on) and the next
// title is taken.
TEST(PlogdMprisTest, MetadataLargerThanAnyTitleIsDroppedWithLittleMemory) {
  constexpr size_t kBigTitleBytes = 4 << 20;
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer player(bus, "stand_in");
  player.Show("Playing", std::string(kBigTitleBytes, 'x'));
  const std::string folder = bus.folder();
  const std::string np = JoinPath(folder, "np.txt"), log = JoinPath(folder, "play.log");
  ScopedVariable source("PLOGD_SOURCE", "mpris");
  // The sanitizer's shadow memory cannot live in a small address space: there
  // the drop alone is looked at.
  const std::string run = "exec \"$0\" \"$@\"";
  const std::string limited = kSanitized ? run : "ulimit -v 60000 && " + run;
  auto recorder =
      StartProgram("/bin/sh", {"-c", limited, ProgramPath("plogd"), np, "<", ">", "none", log});
  ASSERT_NE(recorder, nullptr);
  EXPECT_SHOWN(np, "none\r\n");
  // Long enough for a few looks at it.
  EXPECT_EQ(recorder->Wait(3000), std::nullopt);
  player.Show("Playing", "Before");
  EXPECT_SHOWN(np, "<Before>\r\n");
  player.Show("Playing", std::string(kBigTitleBytes, 'y'));
  EXPECT_EQ(recorder->Wait(3000), std::nullopt);
  player.Show("Playing", "After");
  EXPECT_SHOWN(np, "<After>\r\n");
  EXPECT_EQ(RunProgram("plogd", {"/U"}).exit_code, 254);
  EXPECT_EQ(recorder->Wait(kOutcomeMs), 0);
  EXPECT_EQ(Titles(ReadRecords(log)), (std::vector<std::string>{"Before", "After"}));
}
