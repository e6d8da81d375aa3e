// Prints listen-log lines of fixed events for the tests that read them with
// other parsers (tests/common/listen_lines_by_python.py):
//
//   listen_lines example   the worked example of docs/listen-log.md
//   listen_lines texts     begins whose texts need JSON's escapes, non-ASCII
//                          UTF-8, replaced bytes and a stored title of every
//                          byte value
//   listen_lines listens   a listen log of listens with what each tells and
//                          lacks: an album with quotes, commas, a tab and line
//                          ends, no artist, Japanese and Cyrillic texts, no
//                          record written, skips and a listen played whole
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/listen_event.h"
#include "common/listen_line.h"

namespace {

// Milliseconds since the Unix epoch; a fixed start rather than the clock keeps the events the same
// in every run.
constexpr int64_t kStart = 1798254000000;  // 2026-12-26T03:00:00Z
// Minutes east of UTC, so kStart is 04:00 local time.
constexpr int32_t kBerlin = 60;            // +01:00 in winter

// Sets only what every kind of event carries; a begin gets its texts and length from the caller.
// `id` is the start time of the listen, so later events of a listen repeat the id of its begin
// while `at` moves on.
ListenEvent Event(ListenEventKind kind, int64_t id, int64_t at, int64_t played, int64_t position) {
  ListenEvent event;
  event.kind = kind;
  event.id = id;
  event.time = {at, kBerlin};
  event.played_ms = played;
  event.position_ms = position;
  return event;
}

// Two listens, one after the other: the first is paused once and played to its end, the second is
// stopped early.
std::vector<ListenEvent> Example() {
  const int64_t first = kStart + 123;
  ListenEvent mpv = Event(ListenEventKind::Begin, first, first, 0, 0);
  mpv.player_key = "org.mpris.MediaPlayer2.mpv";
  mpv.player = "mpv";
  mpv.source = "mpris";
  mpv.artist = "Daft Punk";
  mpv.title = "One More Time";
  mpv.album = "Discovery";
  mpv.track_id = "/io/mpv/playlist/0";
  mpv.length_ms = 320357;
  mpv.shown = "Daft Punk - One More Time";
  mpv.stored = "Daft Punk - One More Time";
  // The first listen ends at 335357 ms after kStart, so this one begins well after it.
  const int64_t second = kStart + 400000;
  ListenEvent winamp = Event(ListenEventKind::Begin, second, second, 0, 0);
  winamp.player_key = "winamp.exe";
  winamp.player = "winamp.exe";
  winamp.source = "wine";
  winamp.artist = "Beyonc\xC3\xA9";
  winamp.title = "Halo";
  winamp.split = true;
  winamp.length_ms = 261000;  // Winamp tells whole seconds
  winamp.shown = "7. Beyonc\xC3\xA9 - Halo - Winamp";
  winamp.stored = "Beyonc\x82 - Halo";  // code page 437
  // Played time stands still during the pause: 60000 ms at 60123 and still 60000 at the resume at
  // 75000. The end at 335357 adds 260357, which gives 320357, exactly the track's length. A
  // changed time here needs its played and position values changed with it.
  return {
      mpv,
      Event(ListenEventKind::Pause, first, kStart + 60123, 60000, 60000),
      Event(ListenEventKind::Resume, first, kStart + 75000, 60000, 60000),
      Event(ListenEventKind::End, first, kStart + 335357, 320357, 320357),
      winamp,
      Event(ListenEventKind::Stop, second, kStart + 430000, 30000, 30000),
  };
}

std::vector<ListenEvent> Texts() {
  // The first text holds a NUL, so its length of 29 is given; without it the string would stop
  // there. The sixth is not valid UTF-8: a lone 0xE9, an overlong slash and an encoded surrogate.
  // The last holds U+2028 and U+2029, which JSON allows unescaped but some line splitters take as
  // line ends.
  const std::vector<std::string> texts = {
      std::string("tab\t, LF\n, CR\r, NUL\0, \x01 and \x1f", 29),
      "\"quoted\" \\ back\\slash / slash",
      "\xF0\x9F\x8E\xB5 \xF0\x9F\x98\x80",
      "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - \xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0",
      "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB",
      "Caf\xE9 \xC0\xAF \xED\xA0\x80",
      "\xE2\x80\xA8 and \xE2\x80\xA9",
  };
  std::vector<ListenEvent> events;
  for (const std::string& text : texts) {
    // The events share one id and time, since only their texts matter here.
    ListenEvent event = Event(ListenEventKind::Begin, kStart, kStart, 0, -1);
    event.player_key = "key";
    event.title = text;
    events.push_back(event);
  }
  // Goes onto the last event only, after the loop above has filled the list. The counter is an int
  // because a char type of 8 bits could never reach 256 and end the loop.
  for (int value = 0; value < 256; ++value)
    events.back().stored.push_back(static_cast<char>(value));
  return events;
}

// A begin at `at` ms after kStart by `player`, of `artist` - `title`.
ListenEvent Begun(int64_t at, const char* player, const char* artist, const char* title,
                  const char* album, int64_t length_ms, const char* stored) {
  // The id is kStart + `at`, so the events that close or pause this listen must be given the same
  // sum as their id.
  ListenEvent begin = Event(ListenEventKind::Begin, kStart + at, kStart + at, 0, 0);
  begin.player_key = begin.player = player;
  begin.source = "mpris";
  begin.artist = artist;
  begin.title = title;
  begin.album = album;
  begin.length_ms = length_ms;
  begin.stored = stored;  // empty: no record was written for it
  return begin;
}

std::vector<ListenEvent> Listens() {
  // Starts in ms after kStart, spaced so that no listen begins before the one ahead of it has
  // stopped: kLive stops at 360000 and kIntro begins at 400000.
  const int64_t kWhole = 0, kLive = 300000, kIntro = 400000, kKino = 500000, kLate = 4000000,
                kLast = 6000000;
  // The first listen plays all of its 261357 ms. kKino is paused from 100000 to 400000 and stopped
  // at 550000, so it played 100000 + 150000 = 250000 ms of 1200000. kLate has no closing event;
  // the next thing after it is the begin of kLast, 2000000 ms later.
  return {
      Begun(kWhole, "mpv",
            "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB",
            "\xE5\x88\x9D\xE6\x81\x8B", "\xE5\x88\x9D\xE6\x81\x8B", 261357, ""),
      Event(ListenEventKind::End, kStart + kWhole, kStart + 261357, 261357, 261357),
      Begun(kLive, "VLC media player", "Earth, Wind & Fire", "September",
            "Live \"1997\", Tab\there\r\nand LF\n", 215000, "Earth, Wind & Fire - September"),
      Event(ListenEventKind::Stop, kStart + kLive, kStart + kLive + 60000, 60000, 60000),
      Begun(kIntro, "winamp.exe", "", "Intro - Part 1", "", -1, "Intro - Part 1"),
      Event(ListenEventKind::Stop, kStart + kIntro, kStart + kIntro + 20000, 20000, 20000),
      Begun(kKino, "mpv", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE",
            "\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 "
            "\xD0\xBA\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB8",
            "\xF0\x9F\x8E\xB5 1988", 1200000, ""),
      Event(ListenEventKind::Pause, kStart + kKino, kStart + kKino + 100000, 100000, 100000),
      Event(ListenEventKind::Resume, kStart + kKino, kStart + kKino + 400000, 100000, 100000),
      Event(ListenEventKind::Stop, kStart + kKino, kStart + kKino + 550000, 250000, 250000),
      Begun(kLate, "mpv", "Daft Punk", "One More Time", "", -1, "Daft Punk - One More Time"),
      Begun(kLast, "mpv", "Nina Simone", "Feeling Good", "", -1, ""),
      Event(ListenEventKind::Stop, kStart + kLast, kStart + kLast + 100000, 100000, 100000),
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string_view which = argv[1];
  // Rejects unknown names before anything is printed, which also lets the choice below treat
  // whatever is neither "example" nor "texts" as "listens".
  if (which != "example" && which != "texts" && which != "listens") return 2;
  std::string line;
  // "texts" prints bare event lines; the other two start with the header, as a whole log does.
  if (which != "texts") {
    EncodeListenHeader(&line);
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  // The chosen list is a temporary that the range-for keeps alive until the loop ends.
  for (const ListenEvent& event : which == "example" ? Example()
                                  : which == "texts" ? Texts()
                                                     : Listens()) {
    // `line` is reused without being cleared, so this relies on the encoder replacing what it
    // held; an encoder that appended would print earlier lines again.
    EncodeListenEvent(event, &line);
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  // Output may still be buffered here; flushing before the return lets a failure to write it show
  // as exit code 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
