#include "export/key_numbers.h"

KeyNumbers::KeyNumbers(const std::vector<uint32_t>& refs) {
  size_t words = refs.empty() ? 0 : refs.back() / 64 + 1;
  bits_.assign(words, 0);
  before_.assign(words, 0);
  for (uint32_t ref : refs) bits_[ref >> 6] |= uint64_t{1} << (ref & 63);
  uint32_t count = 0;
  for (size_t word = 0; word < words; ++word) {
    before_[word] = count;
    count += Ones(bits_[word]);
  }
}
