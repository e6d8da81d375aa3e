#include "tally/title_hash.h"

#include <cstring>

#include "tally/random_seed.h"

namespace {

uint32_t Word(const char* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);  // both targets are little-endian
  return word;
}

// The products of the sum are 32 by 32 bits, a single multiplication on the
// 32-bit target as well.
uint64_t Product(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) * b; }

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

}  // namespace

TitleHashKey TitleHashKey::Random() {
  TitleHashKey key;
  FillRandomSeed(&key, sizeof key);
  return key;
}

uint32_t TitleHash(const TitleHashKey& key, std::string_view title) {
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
  // The 64-bit sum folded into 32 bits through the final mix of MurmurHash3's
  // 32-bit form, twice, with the key's own words: every bit of the sum reaches
  // every bit of the hash, in 32-bit multiplications only.
  return Mix(static_cast<uint32_t>(sum) + key.mix[0] +
             Mix(static_cast<uint32_t>(sum >> 32) ^ key.mix[1]));
}
