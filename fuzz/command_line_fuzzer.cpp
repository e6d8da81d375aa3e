// The Windows command-line word rule against a model written from the rule's
// own words (common/command_line.h). The input, up to its first zero byte, is
// the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "fuzz/fuzz_check.h"

namespace {

bool IsSeparator(unsigned char byte) { return byte >= 0x01 && byte <= 0x20; }

std::vector<std::string> ModelWords(const std::string& line) {
  auto at = [&line](size_t i) -> unsigned char {
    return i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
  };
  std::vector<std::string> words;
  size_t i = 0;
  for (;;) {
    // Where a word would begin, separators and pairs of quotes are skipped.
    for (;;) {
      if (IsSeparator(at(i))) {
        ++i;
      } else if (at(i) == '"' && at(i + 1) == '"') {
        i += 2;
      } else {
        break;
      }
    }
    // The end, or a quote as the last byte: no more words.
    if (at(i) == 0 || (at(i) == '"' && at(i + 1) == 0)) return words;
    std::string word;
    while (at(i) != 0 && !IsSeparator(at(i))) {
      if (at(i) == '"') {
        // A quoted stretch: to the next quote or the end of the line.
        for (++i; at(i) != 0 && at(i) != '"'; ++i) word += line[i];
        if (at(i) == '"') ++i;
      } else {
        word += line[i++];
      }
    }
    words.push_back(word);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\0'));
  std::vector<std::string> words = SplitCommandLine(line.c_str());
  for (const std::string& word : words) FUZZ_CHECK(!word.empty());
  FUZZ_CHECK(words == ModelWords(line));
  return 0;
}
