// The Linux recorder against MPRIS players on a session bus of the test's own:
// the stand-in MPRIS player (which `playerctl` must read as a real player),
// the real player mpv with its MPRIS plugin, two players at once, the one
// PLOGD_PLAYER names, a player that leaves the bus, and the player that plays
// among the many a desktop lists.
#include <gtest/gtest.h>

#include <optional>
#include <string>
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
      : now_playing_(JoinPath(folder, "np.txt")),
        log_(JoinPath(folder, "play.log")),
        source_("PLOGD_SOURCE", "mpris"),
        wanted_("PLOGD_PLAYER", wanted),
        program_(StartProgram("plogd", {now_playing_, "<", ">", "none", log_})) {
    EXPECT_NE(program_, nullptr);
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
  std::string now_playing_, log_;
  ScopedVariable source_, wanted_;
  std::unique_ptr<RunningProgram> program_;
};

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
