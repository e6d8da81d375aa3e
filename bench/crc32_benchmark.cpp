// The CRC-32 of common/crc32.h by each of its ways, on texts as long as the
// listen log's shortest lines and their average (390 bytes), and on a 64 KiB
// range of a file; the short ones show where folding starts to pay.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "common/crc32.h"
#include "common/crc32_clmul.h"
#include "common/crc32_table.h"

namespace {

void Crc32Of(benchmark::State& state, uint32_t (*crc32)(std::string_view, uint32_t)) {
  std::string text(static_cast<size_t>(state.range(0)), '\0');
  std::mt19937 random(390);
  for (char& byte : text) byte = static_cast<char>(random());
  for (auto _ : state) benchmark::DoNotOptimize(crc32(text, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Crc32(benchmark::State& state) {
  Crc32Of(state, [](std::string_view bytes, uint32_t crc) { return Crc32(bytes, crc); });
}

void BM_Crc32ByTable(benchmark::State& state) { Crc32Of(state, Crc32ByTable); }

void BM_Crc32ByClmul(benchmark::State& state) {
  if (!Crc32ClmulWorks()) {
    state.SkipWithError("no carry-less multiplication on this processor");
    return;
  }
  Crc32Of(state, Crc32ByClmul);
}

void Lengths(benchmark::internal::Benchmark* benchmark) {
  for (int length : {16, 32, 48, 64, 96, 128, 390, 65536}) benchmark->Arg(length);
}

BENCHMARK(BM_Crc32)->Apply(Lengths);
BENCHMARK(BM_Crc32ByTable)->Apply(Lengths);
BENCHMARK(BM_Crc32ByClmul)->Apply(Lengths);

}  // namespace

BENCHMARK_MAIN();
