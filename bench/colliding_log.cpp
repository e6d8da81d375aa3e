// colliding_log: writes the crafted play log of the benchmark of plogds: TITLES
// titles that all hash alike under the all-zero key of the title hash (the
// log a hostile user would write against a hash whose key never changes),
// played in turn, RECORDS plays in all, one a minute from 2020 on.
//
//   colliding_log [--ordinary] OUTPUT RECORDS TITLES
//
// With --ordinary it writes the same log with ordinary titles of the same
// length in their place: the log the crafted one is measured against. It
// checks that the crafted titles do collide before it writes them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/packed_date_time.h"
#include "tally/title_hash.h"
#include "tests/support/colliding_titles.h"
#include "tests/support/play_log_bytes.h"

int main(int argc, char** argv) {
  bool ordinary = argc > 1 && std::strcmp(argv[1], "--ordinary") == 0;
  if (ordinary) {
    --argc;
    ++argv;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: colliding_log [--ordinary] OUTPUT RECORDS TITLES\n");
    return 2;
  }
  const uint64_t records = std::strtoull(argv[2], nullptr, 10);
  const uint64_t count = std::strtoull(argv[3], nullptr, 10);
  if (count == 0 || count > records) {
    std::fprintf(stderr, "colliding_log: need 1 <= TITLES <= RECORDS\n");
    return 2;
  }

  TitleHashKey zero{};
  std::vector<std::string> titles = CollidingTitles(zero, count, "Crafted Artist - Title");
  for (const std::string& title : titles) {
    if (TitleHash(zero, title) != TitleHash(zero, titles[0])) {
      std::fprintf(stderr, "colliding_log: the crafted titles do not collide\n");
      return 1;
    }
  }
  if (ordinary) {
    std::mt19937 random(1);
    for (std::string& title : titles) {
      for (size_t i = title.size() - 16; i < title.size(); ++i)
        title[i] = static_cast<char>(random());
    }
  }

  FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::string buffer;
  for (uint64_t i = 0; i < records; ++i) {
    int64_t day = static_cast<int64_t>(i / 1440), minute = static_cast<int64_t>(i % 1440);
    DateTimeParts when{
        2020 + static_cast<int32_t>(day / 336), 1 + static_cast<int32_t>(day / 28 % 12),
        1 + static_cast<int32_t>(day % 28),     static_cast<int32_t>(minute / 60),
        static_cast<int32_t>(minute % 60),      0};
    PackedDateTime stamp = PackDateTime(when);
    const std::string& title = titles[i % count];
    buffer += RecordBytes(stamp, title);
    if (buffer.size() > (1 << 22)) {
      std::fwrite(buffer.data(), 1, buffer.size(), out);
      buffer.clear();
    }
  }
  std::fwrite(buffer.data(), 1, buffer.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
