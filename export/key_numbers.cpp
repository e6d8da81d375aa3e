/*
 * Sizes the bitmap by the last reference, so they must rise, then stores running bit counts per
 * word.
 */
#include "export/key_numbers.h"

KeyNumbers::KeyNumbers(const std::vector<uint32_t>& refs) {
  size_t words = refs.empty() ? 0 : refs.back() / 64 + 1;
  words_.assign(words, Word{0, 0});
  for (uint32_t ref : refs) words_[ref >> 6].bits |= uint64_t{1} << (ref & 63);
  uint64_t count = 0;
  for (Word& word : words_) {
    word.before = count;
    count += Ones(word.bits);
  }
}
