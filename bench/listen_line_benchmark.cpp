// The listen log's line codec on a typical begin (an MPRIS listen with every
// member, about 450 bytes): encoding into a reused buffer, decoding (by the
// fast reading of the writer's lines, and by the full JSON reading alone),
// and the CRC-32 of such a line alone. The recorder writes a few lines a track; a
// reader of a year's log decodes some 100,000.
#include <benchmark/benchmark.h>

#include <string>

#include "common/crc32.h"
#include "common/listen_event.h"
#include "common/listen_line.h"

namespace {

ListenEvent TypicalBegin() {
  ListenEvent event;
  event.kind = ListenEventKind::Begin;
  event.id = 1798254000123;
  event.time = {1798254000123, 60};
  event.position_ms = 0;
  event.player_key = "org.mpris.MediaPlayer2.vlc";
  event.player = "VLC media player";
  event.source = "mpris";
  event.artist = "Hikaru Utada";
  event.title = "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0 - First Love (2022 Remastered)";
  event.album = "First Love (15th Anniversary Deluxe Edition)";
  event.track_id = "/org/videolan/vlc/playlist/17";
  event.length_ms = 260573;
  event.shown = "Hikaru Utada - First Love (2022 Remastered)";
  event.stored = "Hikaru Utada - First Love (2022 Remastered)";
  return event;
}

void BM_EncodeBegin(benchmark::State& state) {
  const ListenEvent event = TypicalBegin();
  std::string line;
  for (auto _ : state) {
    EncodeListenEvent(event, &line);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}

void Decode(benchmark::State& state, ListenLine (*decode)(std::string_view, ListenEvent*)) {
  std::string line;
  EncodeListenEvent(TypicalBegin(), &line);
  line.pop_back();  // the LF
  ListenEvent event;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decode(line, &event));
    benchmark::DoNotOptimize(event.title.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}

void BM_DecodeBegin(benchmark::State& state) { Decode(state, DecodeListenLine); }
void BM_DecodeBeginInFull(benchmark::State& state) { Decode(state, DecodeListenLineInFull); }

void BM_Crc32OfABegin(benchmark::State& state) {
  std::string line;
  EncodeListenEvent(TypicalBegin(), &line);
  for (auto _ : state) benchmark::DoNotOptimize(Crc32(line));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}

BENCHMARK(BM_EncodeBegin);
BENCHMARK(BM_DecodeBegin);
BENCHMARK(BM_DecodeBeginInFull);
BENCHMARK(BM_Crc32OfABegin);

}  // namespace

BENCHMARK_MAIN();
