// Every player the MPRIS reader knows, as real players show themselves on a
// session bus of the test's own: mpv (with its MPRIS plugin) across a pause
// and a loop, its tags byte for byte, and mpv beside VLC, which owns two bus
// names and is still one player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "recorder/mpris_player_posix.h"
#include "tests/support/private_session_bus_posix.h"
#include "tests/support/program_run.h"

namespace {

constexpr char kPlayerctl[] = "/usr/bin/playerctl";
constexpr int kMostLooks = 200;  // 10 s at a look every 50 ms

// A tone of `seconds` with Vorbis comments, made by sox in `folder`.
std::string MakeTrack(const std::string& folder, const std::string& name,
                      const std::string& comments, int seconds) {
  const std::string tags = JoinPath(folder, name + ".txt");
  const std::string track = JoinPath(folder, name + ".ogg");
  EXPECT_TRUE(WriteWholeFile(tags, comments));
  ProgramResult made =
      RunProgram("/usr/bin/sox", {"-n", "--comment-file", tags, "-r", "8000", "-c", "1", track,
                                  "synth", std::to_string(seconds), "sine", "440"});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  return track;
}

std::unique_ptr<RunningProgram> StartMpv(const std::string& track) {
  return StartProgram("/usr/bin/mpv", {"--no-config", "--script=/usr/lib/mpv-mpris/mpris.so",
                                       "--ao=null", "--vo=null", "--loop-file=inf", track});
}

// Looks every 50 ms until `done` holds for what the reader knows, at most
// kMostLooks times; the players of the last look.
PlayersNow LookUntil(MprisPlayer& reader, const std::function<bool(const PlayersNow&)>& done) {
  PlayersNow players;
  for (int look = 0; look < kMostLooks; ++look) {
    std::string title;
    reader.Look(&title);
    players.clear();
    reader.AddPlayers(&players);
    if (done(players)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return players;
}

bool OnePlayer(const PlayersNow& players, Playback playback) {
  return players.size() == 1 && players[0].playback == playback;
}

TEST(MprisPlayersNowTest, MpvAcrossAPauseAndALoopWithItsTagsAsTheyAre) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  const std::string artist = "\xD0\x97\xD0\xB5\xD0\xBC\xD1\x84\xD0\xB8\xD1\x80\xD0\xB0";  // Земфира
  const std::string title = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x8E\xB5";  // 日本語 🎵
  const std::string album = "\xD0\x90\xD0\xBB\xD1\x8C\xD0\xB1\xD0\xBE\xD0\xBC";  // Альбом
  const std::string track = MakeTrack(
      bus.folder(), "tone", "ARTIST=" + artist + "\nTITLE=" + title + "\nALBUM=" + album + "\n", 2);
  auto mpv = StartMpv(track);
  ASSERT_NE(mpv, nullptr);
  ASSERT_TRUE(bus.AwaitPlayer("mpv"));

  MprisPlayer reader("");
  PlayersNow players = LookUntil(reader, [](const PlayersNow& seen) {
    return OnePlayer(seen, Playback::Playing) && seen[0].length_ms > 0;
  });
  ASSERT_TRUE(OnePlayer(players, Playback::Playing));
  const PlayerNow& mpv_now = players[0];
  EXPECT_EQ(mpv_now.key, "org.mpris.MediaPlayer2.mpv");
  EXPECT_EQ(mpv_now.name, "mpv");
  EXPECT_EQ(mpv_now.source, "mpris");
  EXPECT_EQ(mpv_now.artist, artist);
  EXPECT_EQ(mpv_now.title, title);
  EXPECT_EQ(mpv_now.album, album);
  EXPECT_FALSE(mpv_now.split);
  EXPECT_EQ(mpv_now.shown, artist + " - " + title);
  EXPECT_EQ(mpv_now.length_ms, 2000);
  EXPECT_FALSE(mpv_now.track_id.empty());
  const std::string track_id = mpv_now.track_id;

  // The loop: the position goes on past a second, then back near 0, the
  // track the same.
  bool past_a_second = false;
  players = LookUntil(reader, [&](const PlayersNow& seen) {
    if (!OnePlayer(seen, Playback::Playing)) return false;
    EXPECT_EQ(seen[0].track_id, track_id);
    EXPECT_LE(seen[0].position_ms, 2000);
    past_a_second = past_a_second || seen[0].position_ms > 1000;
    return past_a_second && seen[0].position_ms >= 0 && seen[0].position_ms < 500;
  });
  EXPECT_TRUE(past_a_second);
  ASSERT_TRUE(OnePlayer(players, Playback::Playing));
  EXPECT_LT(players[0].position_ms, 500);

  // A pause is signalled, and the position stands still.
  ASSERT_EQ(RunProgram(kPlayerctl, {"--player=mpv", "pause"}).exit_code, 0);
  players =
      LookUntil(reader, [](const PlayersNow& seen) { return OnePlayer(seen, Playback::Paused); });
  ASSERT_TRUE(OnePlayer(players, Playback::Paused));
  const int64_t paused_at = players[0].position_ms;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  players = LookUntil(reader, [](const PlayersNow&) { return true; });
  ASSERT_TRUE(OnePlayer(players, Playback::Paused));
  EXPECT_EQ(players[0].position_ms, paused_at);
  EXPECT_EQ(players[0].title, title);
  ASSERT_EQ(RunProgram(kPlayerctl, {"--player=mpv", "play"}).exit_code, 0);
  players =
      LookUntil(reader, [](const PlayersNow& seen) { return OnePlayer(seen, Playback::Playing); });
  EXPECT_TRUE(OnePlayer(players, Playback::Playing));
}

TEST(MprisPlayersNowTest, MpvBesideVlcWhoseTwoNamesAreOnePlayer) {
  // VLC refuses to run as root: it runs as another user in a user namespace
  // of its own, and comes to the bus without proof of its user.
  PrivateSessionBus bus(BusGuests::Anonymous);
  ASSERT_TRUE(bus.running());
  const std::string mpv_track = MakeTrack(bus.folder(), "mpv", "ARTIST=M\nTITLE=On mpv\n", 60);
  const std::string vlc_track = MakeTrack(bus.folder(), "vlc", "ARTIST=V\nTITLE=On VLC\n", 60);
  auto mpv = StartMpv(mpv_track);
  auto vlc = StartProgram("/usr/bin/unshare", {"--user", "--map-user=1000", "--map-group=1000",
                                               "/usr/bin/cvlc", "--intf", "dummy", "--control",
                                               "dbus", "--no-video", "--aout=dummy", vlc_track});
  ASSERT_NE(mpv, nullptr);
  ASSERT_NE(vlc, nullptr);
  ASSERT_TRUE(bus.AwaitPlayer("mpv"));
  ASSERT_TRUE(bus.AwaitPlayer("vlc"));
  ASSERT_TRUE(bus.AwaitPlayer("vlc.instance" + std::to_string(vlc->Id())));

  MprisPlayer reader("");
  PlayersNow players = LookUntil(reader, [](const PlayersNow& seen) {
    // Until both have read their tags: before that mpv shows the file's name.
    return seen.size() == 2 && seen[0].playback == Playback::Playing &&
           seen[1].playback == Playback::Playing && seen[0].length_ms > 0 && seen[1].length_ms > 0;
  });
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0].key, "org.mpris.MediaPlayer2.mpv");
  EXPECT_EQ(players[0].shown, "M - On mpv");
  EXPECT_EQ(players[1].key, "org.mpris.MediaPlayer2.vlc");
  EXPECT_EQ(players[1].name, "VLC media player");
  EXPECT_EQ(players[1].shown, "V - On VLC");
  EXPECT_EQ(players[1].length_ms, 60000);

  // Each its own: VLC pauses, mpv plays on; the play-log title is mpv's.
  ASSERT_EQ(RunProgram(kPlayerctl, {"--player=vlc", "pause"}).exit_code, 0);
  players = LookUntil(reader, [](const PlayersNow& seen) {
    return seen.size() == 2 && seen[1].playback == Playback::Paused;
  });
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0].playback, Playback::Playing);
  EXPECT_EQ(players[1].playback, Playback::Paused);
  std::string title;
  EXPECT_EQ(reader.Look(&title), MprisFound::Player);
  EXPECT_EQ(title, "M - On mpv");
}

}  // namespace
