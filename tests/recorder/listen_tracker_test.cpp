/*
 * Plays scripted steps into a listen tracker and checks the log lines that come out. Each scenario
 * in the table holds the log's old tail, spans of steps, an optional stop and the lines awaited.
 * One loop turns it into calls in a fixed order: Resume with the tail if there is one, a Step for
 * each moment, then Stop. The tracker writes to a sink that keeps the lines, and these and the
 * awaited ones are compared as lists of texts. Times come from the table and not from a clock, so
 * a pause of half an hour costs nothing.
 */
#include "recorder/listen_tracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every time in the scenarios counts from here, in milliseconds.
constexpr int64_t kBase = 1'750'000'000'000;
// Any real stop in the table is a count of milliseconds from kBase and not negative, so -1 can
// mean that Stop is not called.
constexpr int64_t kNoStop = -1;

// The second field is the same in every time made here, so two times differ in their milliseconds
// alone.
ListenTime At(int64_t ms) { return {kBase + ms, 120}; }

// What a player shows for one file. The scenarios name a track by `name`, which never reaches the
// tracker; it gets the other fields through MakePlayer.
struct Track {
  const char* name;
  const char* artist;
  const char* title;
  const char* album;
  const char* track_id;
  // -1 where the player gives no length.
  int64_t length_ms;
};
// The ids matter as much as the texts. The first two entries differ in nothing but their id, which
// is enough for a new listen. "B" and "b.flac" share one id, so a change from the second to the
// first is a single listen whose tags came late.
const Track kTracks[] = {
    {"A", "Artist A", "Song A", "Album", "/track/1", 200000},
    {"A, new id", "Artist A", "Song A", "Album", "/track/2", 200000},
    {"B", "Artist B", "Song B", "Album", "/track/3", 180000},
    // What mpv shows for a moment after a skip to B, before the tags.
    {"b.flac", "", "b.flac", "", "/track/3", -1},
    {"x.flac", "", "x.flac", "", "", -1},
    // A player between two files.
    {"nothing", "", "", "", "", -1},
};

// A mistyped name fails the test, but the function still has to return a reference, so the first
// track stands in and the scenario runs on.
const Track& FindTrack(const std::string& name) {
  for (const Track& track : kTracks) {
    if (name == track.name) return track;
  }
  ADD_FAILURE() << "no track " << name;
  return kTracks[0];
}

// One player as the sources see it through a span of steps: playing, its
// position goes on a second a step; otherwise it stays.
struct Look {
  const char* key;
  Playback playback;
  const char* track;
  // The position at the span's first step; the step loop works out the later ones.
  int64_t position_s;
};
constexpr Playback Playing = Playback::Playing;
constexpr Playback Paused = Playback::Paused;
constexpr Playback Stopped = Playback::Stopped;

// Steps from `from_s` to `to_s`, one each `every_s`; the first of them wrote
// the play-log record `record` for the player `record_key`.
struct Span {
  // Both ends are steps: {0, 10} with a step each second gives eleven. If `every_s` does not fit
  // evenly, the last step falls short of `to_s`: 10 to 1809 by 60 ends at 1750.
  int64_t from_s;
  int64_t to_s;
  std::vector<Look> looks;
  int64_t every_s = 1;
  const char* record_key = nullptr;
  // nullptr where no record was written; the tracker then gets no record at all.
  const char* record = nullptr;
};

// A line of the log read back at the start (second 0); `key` and `track` for
// a Begin.
struct TailLine {
  // Times and ids are offsets from kBase, so what happened before the start is negative.
  ListenEventKind kind;
  // An id need not match its line's time. One tail has the id 60000 on a line from second -1, and
  // the ids after it must go on at 60001 although the clock stands at 0.
  int64_t id_ms;
  // Decides whether a listen is still open at the start. A Stop at -1800000 is exactly 30 minutes
  // old and is resumed, one at -1801000 is not. Where a Pause comes before the Stop, the Pause
  // counts: at -1900000 it is too old, even with a Stop at -100000.
  int64_t time_ms;
  int64_t played_ms;
  // Tells a listen that goes on from a track begun anew: after a Stop at 150, the same track at
  // 160 is resumed, at 1 it is a new listen.
  int64_t position_s;
  const char* key = "";
  const char* track = "";
};

// A line the tracker must write, with the id again as an offset from kBase. The texts stay empty
// for the kinds other than Begin, so such a line that carried a title would not match.
struct Line {
  ListenEventKind kind;
  int64_t id_ms;
  int64_t played_ms;
  const char* title = "";   // a Begin's
  const char* stored = "";  // a Begin's
};

// The position is passed by itself because it moves on with each step; the one in `look` is not
// read here.
PlayerNow MakePlayer(const Look& look, int64_t position_ms) {
  const Track& track = FindTrack(look.track);
  PlayerNow player;
  player.key = look.key;
  player.name = look.key;
  player.source = "mpris";
  player.playback = look.playback;
  player.artist = track.artist;
  player.title = track.title;
  player.album = track.album;
  player.track_id = track.track_id;
  player.length_ms = track.length_ms;
  player.position_ms = position_ms;
  // The same form as the play-log records in the scenarios, "Artist A - Song A", or the title
  // alone where there is no artist, as with "x.flac".
  player.shown = player.artist.empty() ? player.title : player.artist + " - " + player.title;
  return player;
}

// Only a Begin says which player and track it is about. The other kinds are tied to it by their id
// alone, so their text fields are left at their defaults.
ListenEvent MakeTailLine(const TailLine& tail) {
  ListenEvent line;
  line.kind = tail.kind;
  line.id = kBase + tail.id_ms;
  line.time = At(tail.time_ms);
  line.played_ms = tail.played_ms;
  line.position_ms = tail.position_s * 1000;
  if (tail.kind == ListenEventKind::Begin) {
    // Built by the same function as the players of the steps, so that a track named in the tail
    // and in a span has equal fields in both, which is what lets the tracker know it again.
    PlayerNow player =
        MakePlayer({tail.key, Playing, tail.track, tail.position_s}, line.position_ms);
    line.player_key = player.key;
    line.player = player.name;
    line.source = player.source;
    line.artist = player.artist;
    line.title = player.title;
    line.album = player.album;
    line.track_id = player.track_id;
    line.length_ms = player.length_ms;
    line.shown = player.shown;
  }
  return line;
}

// Texts make a failed comparison readable, and empty ones are left out so that short table rows
// stay equal to lines without them.
std::string Describe(ListenEventKind kind, int64_t id_ms, int64_t played_ms,
                     const std::string& title, const std::string& stored) {
  // Indexed by the value of the kind, so the names must stand in the order of the enumerators; a
  // kind added to the enum needs a name here too.
  const char* kNames[] = {"Begin", "Pause", "Resume", "End", "Stop"};
  std::string text = std::string(kNames[static_cast<int>(kind)]) + " id " + std::to_string(id_ms) +
                     " played " + std::to_string(played_ms);
  if (!title.empty()) text += " \"" + title + "\"";
  if (!stored.empty()) text += " stored \"" + stored + "\"";
  return text;
}

// Keeps a copy of each line in the order of writing, so the lines can be checked after the tracker
// has finished.
class CollectedLines : public ListenSink {
 public:
  void Write(const ListenEvent& event) override { lines.push_back(event); }
  std::vector<ListenEvent> lines;
};

TEST(ListenTrackerTest, ScriptedScenariosGiveTheirLines) {
  using K = ListenEventKind;
  struct Scenario {
    const char* name;
    // Empty for a start without an earlier log; Resume is then not called.
    std::vector<TailLine> tail;
    std::vector<Span> spans;
    int64_t stop_ms;
    std::vector<Line> lines;
  };
  // Played time adds up between steps. In the last scenario the steps 0 to 9 give 9 s, the jump to
  // 3600 adds 5 s and not 3591, the steps to 3604 add 4, the jump back to 3000 adds nothing and
  // 3001 adds 1: 19000 ms. The limit of a pause is tried on both sides: 10 to 1810 is 1800 s and
  // one listen, while a step at 1811 finds 1801 s and ends it. Two listens begun in one step get
  // ids one apart, as 0 and 1.
  const Scenario kScenarios[] = {
      {"played through",
       {},
       {{0, 10, {{"mpv", Playing, "A", 0}}, 1, "mpv", "Artist A - Song A"},
        {11, 11, {{"mpv", Stopped, "A", 11}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A", "Artist A - Song A"}, {K::End, 0, 11000}}},
      {"a pause of 30 minutes is one listen",
       {},
       {{0, 9, {{"mpv", Playing, "A", 0}}},
        {10, 1809, {{"mpv", Paused, "A", 10}}, 60},
        {1810, 1819, {{"mpv", Playing, "A", 10}}},
        {1820, 1820, {{"mpv", Stopped, "A", 20}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::Pause, 0, 10000},
        {K::Resume, 0, 10000},
        {K::End, 0, 20000}}},
      {"a pause of more than 30 minutes ends the listen",
       {},
       {{0, 9, {{"mpv", Playing, "A", 0}}},
        {10, 1811, {{"mpv", Paused, "A", 10}}, 1801},
        {1812, 1814, {{"mpv", Playing, "A", 10}}},
        {1815, 1815, {{"mpv", Paused, "A", 13}}},
        {3616, 3616, {{"mpv", Playing, "A", 13}}},
        {3617, 3617, {{"mpv", Stopped, "A", 14}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::Pause, 0, 10000},
        {K::End, 0, 10000},
        {K::Begin, 1812000, 0, "Song A"},
        {K::Pause, 1812000, 3000},
        {K::End, 1812000, 3000},
        {K::Begin, 3616000, 0, "Song A"},
        {K::End, 3616000, 1000}}},
      {"a skip",
       {},
       {{0, 9, {{"mpv", Playing, "A", 0}}},
        {10, 14, {{"mpv", Playing, "B", 0}}},
        {15, 15, {{"mpv", Stopped, "B", 5}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::End, 0, 10000},
        {K::Begin, 10000, 0, "Song B"},
        {K::End, 10000, 5000}}},
      {"the same track from its start again, playing or paused",
       {},
       {{0, 39, {{"mpv", Playing, "A", 0}}},
        {40, 49, {{"mpv", Playing, "A", 1}}},
        {50, 59, {{"mpv", Paused, "A", 10}}},
        {60, 60, {{"mpv", Playing, "A", 0}}},
        {61, 61, {{"mpv", Stopped, "A", 1}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::End, 0, 40000},
        {K::Begin, 40000, 0, "Song A"},
        {K::Pause, 40000, 10000},
        {K::End, 40000, 10000},
        {K::Begin, 60000, 0, "Song A"},
        {K::End, 60000, 1000}}},
      {"seeks that do not go back to the start",
       {},
       {{0, 7, {{"mpv", Playing, "A", 0}}},
        {8, 11, {{"mpv", Playing, "A", 1}}},
        {12, 40, {{"mpv", Playing, "A", 60}}},
        {41, 45, {{"mpv", Playing, "A", 3}}},
        {46, 46, {{"mpv", Stopped, "A", 8}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"}, {K::End, 0, 46000}}},
      {"a file looped twice",
       {},
       {{0, 29, {{"mpv", Playing, "A", 0}}},
        {30, 59, {{"mpv", Playing, "A", 0}}},
        {60, 89, {{"mpv", Playing, "A", 0}}},
        {90, 90, {{"mpv", Stopped, "A", 30}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::End, 0, 30000},
        {K::Begin, 30000, 0, "Song A"},
        {K::End, 30000, 30000},
        {K::Begin, 60000, 0, "Song A"},
        {K::End, 60000, 30000}}},
      {"a new track id",
       {},
       {{0, 5, {{"mpv", Playing, "A", 0}}},
        {6, 9, {{"mpv", Playing, "A, new id", 0}}},
        {10, 10, {{"mpv", Stopped, "A, new id", 4}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::End, 0, 6000},
        {K::Begin, 6000, 0, "Song A"},
        {K::End, 6000, 4000}}},
      {"two players, one pausing",
       {},
       {{0, 9, {{"mpv", Playing, "A", 0}, {"vlc", Playing, "B", 0}}, 1, "vlc", "Artist B - Song B"},
        {10, 19, {{"mpv", Playing, "A", 10}, {"vlc", Paused, "B", 10}}},
        {20, 29, {{"mpv", Playing, "A", 20}, {"vlc", Playing, "B", 10}}},
        {30, 30, {{"mpv", Stopped, "A", 30}, {"vlc", Stopped, "B", 20}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::Begin, 1, 0, "Song B", "Artist B - Song B"},
        {K::Pause, 1, 10000},
        {K::Resume, 1, 10000},
        {K::End, 0, 30000},
        {K::End, 1, 20000}}},
      {"a player gone, one playing nothing",
       {},
       {{0, 9, {{"mpv", Playing, "A", 0}, {"vlc", Playing, "B", 0}}},
        {10, 12, {{"vlc", Playing, "B", 10}}},
        {13, 17, {{"vlc", Playing, "nothing", 0}}},
        {18, 18, {}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::Begin, 1, 0, "Song B"},
        {K::End, 0, 10000},
        {K::End, 1, 13000}}},
      {"a momentary title, then its tags",
       {},
       {{0, 9, {{"mpv", Playing, "A", 0}}},
        {10, 10, {{"mpv", Playing, "b.flac", 0}}, 1, "mpv", "b.flac"},
        {11, 20, {{"mpv", Playing, "B", 1}}, 1, "mpv", "Artist B - Song B"},
        {21, 21, {{"mpv", Stopped, "B", 11}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::End, 0, 10000},
        {K::Begin, 10000, 0, "Song B", "Artist B - Song B"},
        {K::End, 10000, 11000}}},
      {"a title that never gets tags is a listen after 3 s, or once paused",
       {},
       {{0, 9, {{"mpv", Playing, "x.flac", 0}}, 1, "mpv", "x.flac"},
        {10, 10, {{"mpv", Stopped, "x.flac", 10}}},
        {11, 11, {{"mpv", Playing, "b.flac", 0}}},
        {12, 12, {{"mpv", Paused, "b.flac", 1}}},
        {13, 13, {}}},
       kNoStop,
       {{K::Begin, 0, 0, "x.flac", "x.flac"},
        {K::End, 0, 10000},
        {K::Begin, 11000, 0, "b.flac"},
        {K::Pause, 11000, 1000},
        {K::End, 11000, 1000}}},
      {"momentary titles that stop, leave or change are no listen",
       {},
       {{0, 1, {{"mpv", Playing, "x.flac", 0}}},
        {2, 2, {{"mpv", Stopped, "x.flac", 2}}},
        {3, 4, {{"mpv", Playing, "x.flac", 0}}},
        {5, 5, {}},
        {6, 7, {{"mpv", Playing, "x.flac", 0}}},
        {8, 11, {{"mpv", Playing, "b.flac", 0}}},
        {12, 12, {{"mpv", Stopped, "b.flac", 4}}}},
       kNoStop,
       {{K::Begin, 8000, 0, "b.flac"}, {K::End, 8000, 4000}}},
      {"a recorder stop",
       {},
       {{0, 4, {{"mpv", Playing, "A", 0}, {"vlc", Playing, "B", 0}}},
        {5, 7, {{"mpv", Playing, "A", 5}, {"vlc", Paused, "B", 5}}},
        {8,
         9,
         {{"mpv", Playing, "A", 8}, {"vlc", Paused, "B", 5}, {"audacious", Playing, "x.flac", 0}}}},
       9500,
       {{K::Begin, 0, 0, "Song A"},
        {K::Begin, 1, 0, "Song B"},
        {K::Pause, 1, 5000},
        {K::Stop, 0, 9500},
        {K::Stop, 1, 5000}}},
      {"a start 30 minutes after the stop, the same track playing: resumed",
       {{K::Begin, -2400000, -2400000, 0, 0, "mpv", "A"},
        {K::Stop, -2400000, -1800000, 150000, 150}},
       {{0, 9, {{"mpv", Playing, "A", 160}}}, {10, 10, {{"mpv", Stopped, "A", 170}}}},
       kNoStop,
       {{K::Resume, -2400000, 150000}, {K::End, -2400000, 160000}}},
      {"a start after the stop, another track playing: begun",
       {{K::Begin, -600000, -600000, 0, 0, "mpv", "A"}, {K::Stop, -600000, -60000, 150000, 150}},
       {{0, 4, {{"mpv", Playing, "B", 0}}}, {5, 5, {{"mpv", Stopped, "B", 5}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song B"}, {K::End, 0, 5000}}},
      {"a start more than 30 minutes after the stop: begun",
       {{K::Begin, -2400000, -2400000, 0, 0, "mpv", "A"},
        {K::Stop, -2400000, -1801000, 150000, 150}},
       {{0, 4, {{"mpv", Playing, "A", 160}}}, {5, 5, {{"mpv", Stopped, "A", 165}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"}, {K::End, 0, 5000}}},
      {"a start that finds the same track from its start: begun",
       {{K::Begin, -600000, -600000, 0, 0, "mpv", "A"}, {K::Stop, -600000, -60000, 150000, 150}},
       {{0, 4, {{"mpv", Playing, "A", 1}}}, {5, 5, {{"mpv", Stopped, "A", 6}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"}, {K::End, 0, 5000}}},
      {"a recorder killed while the listen was paused: resumed",
       {{K::Begin, -300000, -300000, 0, 0, "mpv", "A"}, {K::Pause, -300000, -200000, 100000, 100}},
       {{0, 4, {{"mpv", Playing, "A", 100}}}, {5, 5, {{"mpv", Stopped, "A", 105}}}},
       kNoStop,
       {{K::Resume, -300000, 100000}, {K::End, -300000, 105000}}},
      {"a hand-over while paused: the resume goes on with the listen",
       {{K::Begin, -300000, -300000, 0, 0, "mpv", "A"},
        {K::Pause, -300000, -200000, 100000, 100},
        {K::Stop, -300000, -100000, 100000, 100}},
       {{0, 9, {{"mpv", Paused, "A", 100}}},
        {10, 14, {{"mpv", Playing, "A", 100}}},
        {15, 15, {{"mpv", Stopped, "A", 105}}}},
       kNoStop,
       {{K::Resume, -300000, 100000}, {K::End, -300000, 105000}}},
      {"a pause before the stop counts its 30 minutes from the pause",
       {{K::Begin, -2000000, -2000000, 0, 0, "mpv", "A"},
        {K::Pause, -2000000, -1900000, 100000, 100},
        {K::Stop, -2000000, -100000, 100000, 100}},
       {{0, 4, {{"mpv", Playing, "A", 100}}}, {5, 5, {{"mpv", Stopped, "A", 105}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"}, {K::End, 0, 5000}}},
      {"an ended listen and a player not there at the first step: begun",
       {{K::Begin, -90000, -90000, 0, 0, "mpv", "A"},
        {K::Begin, -60000, -60000, 0, 0, "vlc", "A"},
        {K::End, -90000, -30000, 60000, 60},
        {K::Stop, -60000, -10000, 50000, 50}},
       {{0, 0, {{"mpv", Playing, "A", 55}}},
        {1, 4, {{"mpv", Playing, "A", 56}, {"vlc", Playing, "A", 50}}},
        {5, 5, {}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"},
        {K::Begin, 1000, 0, "Song A"},
        {K::End, 0, 5000},
        {K::End, 1000, 4000}}},
      {"ids stay above those of the log",
       {{K::Begin, 60000, -1000, 0, 0, "mpv", "B"}, {K::End, 60000, -500, 500, 0}},
       {{0, 0, {{"mpv", Playing, "A", 0}, {"vlc", Playing, "B", 0}}}, {1, 1, {}}},
       kNoStop,
       {{K::Begin, 60001, 0, "Song A"},
        {K::Begin, 60002, 0, "Song B"},
        {K::End, 60001, 1000},
        {K::End, 60002, 1000}}},
      {"a clock set forward adds 5 s at most, one set back nothing",
       {},
       {{0, 9, {{"mpv", Playing, "A", 0}}},
        {3600, 3604, {{"mpv", Playing, "A", 10}}},
        {3000, 3000, {{"mpv", Playing, "A", 15}}},
        {3001, 3001, {{"mpv", Stopped, "A", 16}}}},
       kNoStop,
       {{K::Begin, 0, 0, "Song A"}, {K::End, 0, 19000}}},
  };
  // Each scenario has a tracker and a sink of its own, so no open listen or last id reaches the
  // next one.
  for (const Scenario& c : kScenarios) {
    SCOPED_TRACE(c.name);
    CollectedLines sink;
    ListenTracker tracker(sink);
    std::vector<ListenEvent> tail;
    for (const TailLine& line : c.tail) tail.push_back(MakeTailLine(line));
    // Comes before the first step and at the same second 0, as every scenario with a tail has its
    // first span start there.
    if (!tail.empty()) tracker.Resume(tail, At(0));
    for (const Span& span : c.spans) {
      for (int64_t s = span.from_s; s <= span.to_s; s += span.every_s) {
        // Made anew at each step from the looks of the span. A player that is not listed is gone
        // for the tracker, and a span without looks is a step with no players.
        PlayersNow players;
        for (const Look& look : span.looks) {
          // In the span from 10 to 14 with "B" at 0, the step at 12 shows position 2. A paused or
          // stopped player shows the same position at each step.
          const int64_t position_s =
              look.position_s + (look.playback == Playing ? s - span.from_s : 0);
          players.push_back(MakePlayer(look, position_s * 1000));
        }
        const RecordWritten record{span.record_key ? span.record_key : "",
                                   span.record ? span.record : ""};
        // A record goes with one step only: "Artist A - Song A" is passed at second 0, and the
        // steps 1 to 10 get nullptr.
        const bool wrote = span.record != nullptr && s == span.from_s;
        // The record lives until the end of this pass of the loop, so the tracker has to take what
        // it needs from the pointer during the call.
        tracker.Step(At(s * 1000), players, wrote ? &record : nullptr);
      }
    }
    // A stop may fall between steps. At 9500, after the step at 9000, the playing listen counts
    // the half second more, the paused one stays at 5000, and the title shown for only a second
    // gets no line.
    if (c.stop_ms != kNoStop) tracker.Stop(At(c.stop_ms));

    std::vector<std::string> expected, got;
    for (const Line& line : c.lines) {
      expected.push_back(Describe(line.kind, line.id_ms, line.played_ms, line.title, line.stored));
    }
    // Lower than any id, so the first Begin passes the check below.
    int64_t last_begin = INT64_MIN;
    for (const ListenEvent& line : sink.lines) {
      got.push_back(Describe(line.kind, line.id - kBase, line.played_ms, line.title, line.stored));
      if (line.kind == K::Begin) {
        // Only Begins are compared, since a later line about an older listen rightly carries a
        // lower id.
        EXPECT_GT(line.id, last_begin);
        last_begin = line.id;
      }
    }
    // Comparing the whole lists also catches a line too many, one missing or two in the wrong
    // order. A mismatch does not end the test, so the other scenarios still run.
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
