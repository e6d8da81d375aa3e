// KeyNumbers: the number of each key of a finished count, its place among
// the count's keys in the order of their references, which for PlayCounts is
// the order of first play (its arena hands references out rising). Built at
// once from the references; each number is then found in constant time from
// a bitmap of the references and the count of keys before each word of it,
// which takes two bits for each reference value below the largest, so that counting the plays of a
// large log asks nothing of the keys' own memory.
#ifndef PLOG_EXPORT_KEY_NUMBERS_H_
#define PLOG_EXPORT_KEY_NUMBERS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

class KeyNumbers {
 public:
  // `refs`: every key's reference, once each, rising.
  explicit KeyNumbers(const std::vector<uint32_t>& refs);

  // The number of the key of reference `ref`, one of those given.
  uint32_t Of(uint32_t ref) const {
    const Word& word = words_[ref >> 6];
    return static_cast<uint32_t>(word.before) + Ones(word.bits & ((uint64_t{1} << (ref & 63)) - 1));
  }
  // Asks the memory ahead for what Of(ref) reads.
  void Fetch(uint32_t ref) const { __builtin_prefetch(&words_[ref >> 6]); }

 private:
  // The bits set in `word`, counted in place: the library's count is a call
  // where the processor may lack the instruction (the 32-bit build).
  static uint32_t Ones(uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555;
    word = (word & 0x3333333333333333) + ((word >> 2) & 0x3333333333333333);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<uint32_t>((word * 0x0101010101010101) >> 56);
  }

  // Side by side, so that a number takes one read.
  struct Word {
    uint64_t bits;    // bit r % 64 of word r / 64: a key of reference r
    uint64_t before;  // the keys of the words before
  };
  std::vector<Word> words_;
};

#endif  // PLOG_EXPORT_KEY_NUMBERS_H_
