/*
 * Fills a buffer from the system's random source or, when that refuses, stretches one clock
 * reading into as many 8-byte words as are needed.
 */
#include "tally/random_seed.h"

#include <cstring>

void FillRandomSeed(void* bytes, size_t size) {
  if (SystemRandomBytes(bytes, size)) return;
  // SplitMix64 from the clock.
  unsigned char* out = static_cast<unsigned char*>(bytes);
  uint64_t state = ClockAndProcessId();
  for (size_t i = 0; i < size; i += 8) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The last word is cut to fit: for 12 bytes the second one gives 4.
    std::memcpy(out + i, &z, size - i < 8 ? size - i : 8);
  }
}
