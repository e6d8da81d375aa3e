// Why the title hash takes a new key every run: titles crafted for one key
// all land in one probe run of the title index, so that every new one is
// compared with every one before it. Filling the index with such titles under
// the key they were crafted for, then the same titles under a fresh key (what
// plogds does), for 1024 to 8192 titles: the first grows with the square of
// the titles, the second with their number.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tally/title_hash.h"
#include "tally/title_index.h"
#include "tests/support/colliding_titles.h"

namespace {

void Fill(benchmark::State& state, bool fresh_key) {
  TitleHashKey crafted_for = TitleHashKey::Random();
  std::vector<std::string> titles =
      CollidingTitles(crafted_for, static_cast<size_t>(state.range(0)), "Crafted Artist - Title");
  for (auto _ : state) {
    TitleIndex index(fresh_key ? TitleHashKey::Random() : crafted_for);
    for (const std::string& title : titles) {
      TitleIndex::Place place;
      if (index.Find(title, &place) == TitleIndex::kNoItem) index.Add(title, 0, place);
    }
    benchmark::DoNotOptimize(index);
  }
  state.SetComplexityN(state.range(0));
}

void BM_TitlesUnderTheKeyTheyWereCraftedFor(benchmark::State& state) { Fill(state, false); }
void BM_TheSameTitlesUnderAFreshKey(benchmark::State& state) { Fill(state, true); }

BENCHMARK(BM_TitlesUnderTheKeyTheyWereCraftedFor)
    ->RangeMultiplier(2)
    ->Range(1024, 8192)
    ->Complexity(benchmark::oNSquared);
BENCHMARK(BM_TheSameTitlesUnderAFreshKey)
    ->RangeMultiplier(2)
    ->Range(1024, 8192)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
