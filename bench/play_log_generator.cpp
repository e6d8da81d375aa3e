// play_log_generator: writes a realistic play log for the benchmarks of plogds.
//
//   play_log_generator OUTPUT RECORDS TITLES [SEED]
//
// Of the TITLES distinct titles, three in five are played exactly once; the
// others repeat with a Zipf-like spread (the k-th most played about 1/k as
// often as the first), each at least once. Plays are shuffled and stamped in
// increasing order from 2020 on, spread evenly over 2190 days (more than six
// years of plays, in a calendar of 12 months of 28 days, so every date is real).
// The records are the play log's own bytes, written through a large buffer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/packed_date_time.h"

namespace {

const char* const kWords[] = {"Blue",  "Night",  "River", "Golden",   "Echo",  "Summer", "Heart",
                              "Storm", "Dream",  "Fire",  "Silver",   "Rain",  "Shadow", "Light",
                              "Ocean", "Winter", "Road",  "Star",     "Wild",  "Glass",  "Moon",
                              "Stone", "Velvet", "City",  "Electric", "Paper", "Ghost",  "Sun"};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// "Artist - Title" of 15 to 60 bytes or so, unique through its number.
std::string TitleOf(uint64_t number) {
  std::string title;
  uint64_t rest = number * 2654435761u + 12345;
  int artist_words = 1 + static_cast<int>(rest % 3);
  for (int i = 0; i < artist_words; ++i, rest /= kWordCount) {
    if (i > 0) title += ' ';
    title += kWords[rest % kWordCount];
  }
  title += " - ";
  int title_words = 1 + static_cast<int>(rest % 4);
  rest /= 4;
  for (int i = 0; i < title_words; ++i, rest /= kWordCount) {
    title += kWords[rest % kWordCount];
    title += ' ';
  }
  title += std::to_string(number);
  return title;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: play_log_generator OUTPUT RECORDS TITLES [SEED]\n");
    return 2;
  }
  const uint64_t records = std::strtoull(argv[2], nullptr, 10);
  const uint64_t titles = std::strtoull(argv[3], nullptr, 10);
  std::mt19937_64 random(argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1);
  if (titles == 0 || titles > records) {
    std::fprintf(stderr, "play_log_generator: need 1 <= TITLES <= RECORDS\n");
    return 2;
  }
  uint64_t once = titles * 3 / 5;
  uint64_t repeated = titles - once;
  if (repeated == 0) {
    repeated = 1;
    once = titles - 1;
  }

  // Every title once, then the other plays drawn by Zipf over the repeated ones.
  std::vector<uint32_t> plays;
  plays.reserve(records);
  for (uint64_t t = 0; t < titles; ++t) plays.push_back(static_cast<uint32_t>(t));
  std::vector<double> cumulative(repeated);
  double sum = 0;
  for (uint64_t k = 0; k < repeated; ++k) cumulative[k] = sum += 1.0 / static_cast<double>(k + 1);
  std::uniform_real_distribution<double> uniform(0, sum);
  while (plays.size() < records) {
    auto it = std::lower_bound(cumulative.begin(), cumulative.end(), uniform(random));
    plays.push_back(static_cast<uint32_t>(once + static_cast<uint64_t>(it - cumulative.begin())));
  }
  std::shuffle(plays.begin(), plays.end(), random);

  FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<char> buffer;
  buffer.reserve(1 << 22);
  // One step of the clock per play.
  const int64_t seconds = int64_t{6} * 365 * 24 * 3600;
  const int64_t step = std::max<int64_t>(1, seconds / static_cast<int64_t>(records));
  std::vector<std::string> names(titles);
  for (uint64_t i = 0; i < records; ++i) {
    int64_t at = static_cast<int64_t>(i) * step;
    int64_t day = at / 86400, second = at % 86400;
    DateTimeParts when{
        2020 + static_cast<int32_t>(day / 336), 1 + static_cast<int32_t>(day / 28 % 12),
        1 + static_cast<int32_t>(day % 28),     static_cast<int32_t>(second / 3600),
        static_cast<int32_t>(second / 60 % 60), static_cast<int32_t>(second % 60)};
    PackedDateTime stamp = PackDateTime(when);
    std::string& name = names[plays[i]];
    if (name.empty()) name = TitleOf(plays[i]);
    for (int b = 0; b < 4; ++b) buffer.push_back(static_cast<char>(stamp >> (8 * b)));
    buffer.push_back(static_cast<char>(name.size()));
    buffer.insert(buffer.end(), name.begin(), name.end());
    if (buffer.size() > (1 << 22) - 300) {
      std::fwrite(buffer.data(), 1, buffer.size(), out);
      buffer.clear();
    }
  }
  std::fwrite(buffer.data(), 1, buffer.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
