/*
 * Splits a command line in one forward pass, without backslash escapes.
 */
#include "common/command_line.h"

namespace {

// Needs an unsigned byte: as signed char, 0x80 and above would be negative.
bool IsSeparator(unsigned char byte) { return byte >= 0x01 && byte <= 0x20; }

}  // namespace

std::vector<std::string> SplitCommandLine(const char* line) {
  std::vector<std::string> words;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
  for (;;) {
    while (IsSeparator(*p) || (p[0] == '"' && p[1] == '"')) p += *p == '"' ? 2 : 1;
    if (*p == 0 || (p[0] == '"' && p[1] == 0)) break;
    std::string word;
    bool quoted = false;
    for (; *p != 0; ++p) {
      if (*p == '"') {
        // Quotes only toggle the state: a" b"c becomes the single word "a bc".
        quoted = !quoted;
      } else if (!quoted && IsSeparator(*p)) {
        break;
      } else {
        word.push_back(static_cast<char>(*p));
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}
