#include "stats/title_hash.h"

#include <cstring>

#include "stats/random_seed.h"

namespace {

uint32_t Word(const char* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);  // both targets are little-endian
  return word;
}

// The products of the sum are 32 by 32 bits, a single multiplication on the
// 32-bit target as well.
uint64_t Product(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) * b; }

}  // namespace

TitleHashKey TitleHashKey::Random() {
  TitleHashKey key;
  FillRandomSeed(&key, sizeof key);
  return key;
}

uint64_t TitleHash(const TitleHashKey& key, std::string_view title) {
  const char* bytes = title.data();
  size_t size = title.size() < 255 ? title.size() : 255;
  uint64_t sum = size;
  const uint32_t* words = key.words;
  size_t whole = size / 8 * 8;
  for (size_t i = 0; i < whole; i += 8, words += 2) {
    sum += Product(Word(bytes + i) + words[0], Word(bytes + i + 4) + words[1]);
  }
  if (whole < size) {
    char last[8] = {};
    std::memcpy(last, bytes + whole, size - whole);
    sum += Product(Word(last) + words[0], Word(last + 4) + words[1]);
  }
  // The final mix of MurmurHash3, after the key's own word.
  uint64_t hash = sum ^ key.mix;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  hash ^= hash >> 33;
  return hash;
}
