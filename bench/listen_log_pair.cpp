// listen_log_pair: writes a realistic listen log of LISTENS listens of TITLES
// distinct tracks and the play log the recorder writes beside it, one record
// for each begin with its stored title: the logs of the benchmark of plogx on
// a listen log (bench/plogx_listen_bench.sh).
//
//   listen_log_pair LISTEN_LOG PLAY_LOG LISTENS TITLES
//
// The listens come from 2021 on, in UTC (offset +00:00), one after another
// with a short gap; an MPRIS player with every member of a begin, a few
// listens skipped early, one in five paused and resumed. Tracks are drawn
// with a skew: a few are played often, most seldom.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/listen_event.h"
#include "common/listen_line.h"
#include "common/packed_date_time.h"
#include "common/play_log.h"
#include "common/wall_clock_time.h"

namespace {

struct Track {
  std::string artist, title, album;
  int64_t length_ms = 0;
};

std::vector<Track> MakeTracks(uint64_t count, std::mt19937_64& random) {
  static const char* const kWords[] = {"Love",  "Night", "Summer", "Blue",   "Heart", "Fire",
                                       "River", "Dream", "Light",  "Shadow", "Road",  "Rain",
                                       "Gold",  "Song",  "Wild",   "Home"};
  auto word = [&] { return std::string(kWords[random() % 16]); };
  std::vector<Track> tracks(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t artist = i / 12;  // a dozen tracks an artist
    tracks[i].artist = "The " + word() + " Band " + std::to_string(artist);
    tracks[i].title = word() + " " + word() + " of the " + word() + " (" + std::to_string(i) + ")";
    tracks[i].album = word() + " " + word() + " (Deluxe Edition " + std::to_string(i / 10) + ")";
    tracks[i].length_ms = 150000 + static_cast<int64_t>(random() % 240000);
  }
  return tracks;
}

void Write(std::FILE* file, const std::string& line) {
  if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) std::exit(1);
}

ListenEvent Event(ListenEventKind kind, int64_t id, int64_t at, int64_t played) {
  ListenEvent event;
  event.kind = kind;
  event.id = id;
  event.time = {at, 0};
  event.played_ms = played;
  event.position_ms = played;
  return event;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: listen_log_pair LISTEN_LOG PLAY_LOG LISTENS TITLES\n");
    return 2;
  }
  const uint64_t listens = std::strtoull(argv[3], nullptr, 10);
  const uint64_t titles = std::strtoull(argv[4], nullptr, 10);
  if (titles == 0 || titles > listens) {
    std::fprintf(stderr, "listen_log_pair: need 1 <= TITLES <= LISTENS\n");
    return 2;
  }
  std::FILE* listen_log = std::fopen(argv[1], "wb");
  std::FILE* play_log = std::fopen(argv[2], "wb");
  if (listen_log == nullptr || play_log == nullptr) return 1;

  std::mt19937_64 random(1);
  const std::vector<Track> tracks = MakeTracks(titles, random);
  std::string line;
  EncodeListenHeader(&line);
  Write(listen_log, line);
  auto put = [&](const ListenEvent& event) {
    EncodeListenEvent(event, &line);
    Write(listen_log, line);
  };
  int64_t now_ms = DaysFromCivil(2021, 1, 1) * kSecondsPerDay * 1000;
  for (uint64_t i = 0; i < listens; ++i) {
    // A skewed pick: the square of a uniform number favours the first tracks.
    const double uniform = static_cast<double>(random() % 1000000) / 1000000;
    const Track& track = tracks[static_cast<uint64_t>(uniform * uniform * titles)];
    ListenEvent begin = Event(ListenEventKind::Begin, now_ms, now_ms, 0);
    begin.player_key = "org.mpris.MediaPlayer2.vlc";
    begin.player = "VLC media player";
    begin.source = "mpris";
    begin.artist = track.artist;
    begin.title = track.title;
    begin.album = track.album;
    begin.track_id = "/org/videolan/vlc/playlist/" + std::to_string(i % 1000);
    begin.length_ms = track.length_ms;
    begin.shown = track.artist + " - " + track.title;
    begin.stored = begin.shown.substr(0, 255);
    put(begin);
    uint8_t record[kLongestRecordBytes];
    const size_t size =
        EncodeRecord(PackDateTime(CivilFromTime(now_ms / 1000)), begin.stored, record);
    if (std::fwrite(record, 1, size, play_log) != size) return 1;

    const int64_t played = random() % 10 == 0 ? 20000 : track.length_ms;  // one in ten skipped
    int64_t at = now_ms + played;
    if (random() % 5 == 0) {
      const int64_t paused_at = played / 2, pause_ms = 60000;
      put(Event(ListenEventKind::Pause, now_ms, now_ms + paused_at, paused_at));
      put(Event(ListenEventKind::Resume, now_ms, now_ms + paused_at + pause_ms, paused_at));
      at += pause_ms;
    }
    put(Event(ListenEventKind::End, now_ms, at, played));
    now_ms = at + 2000 + static_cast<int64_t>(random() % 5000);
  }
  return std::fclose(listen_log) == 0 && std::fclose(play_log) == 0 ? 0 : 1;
}
