// Eight bytes of a text looked at in one step, for the scans that pass over
// long runs of plain bytes: each test says whether any byte of the word is
// of a kind, exactly (a borrow can flag a byte wrongly only above one that
// is truly of the kind).
#ifndef PLOG_COMMON_BYTE_WORDS_H_
#define PLOG_COMMON_BYTE_WORDS_H_

#include <cstdint>
#include <cstring>

constexpr uint64_t kByteOnes = 0x0101010101010101u;
constexpr uint64_t kByteHighs = 0x8080808080808080u;

// The eight bytes at `bytes`, in whatever order the machine keeps them.
inline uint64_t LoadWord(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof(word));
  return word;
}

// Flags in the high bit of each byte of `word` that equals `byte`.
inline uint64_t BytesEqual(uint64_t word, uint8_t byte) {
  const uint64_t zero_where_equal = word ^ (kByteOnes * byte);
  return (zero_where_equal - kByteOnes) & ~zero_where_equal & kByteHighs;
}

// Flags each byte of `word` that is no printable ASCII (below 0x20, 0x7F or
// above).
inline uint64_t BytesNotPrintable(uint64_t word) {
  return (((word - kByteOnes * 0x20) & ~word) | word | (word + kByteOnes)) & kByteHighs;
}

#endif  // PLOG_COMMON_BYTE_WORDS_H_
