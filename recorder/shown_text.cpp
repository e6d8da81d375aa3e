#include "recorder/shown_text.h"

#include <cstring>

namespace {

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The bytes a character takes that begins with `lead`; 1 for a byte that
// begins none, which then stands for itself.
size_t CharacterSize(char lead) {
  unsigned char byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0 && byte <= 0xF7) return 4;
  if (byte >= 0xE0) return byte <= 0xEF ? 3 : 1;
  if (byte >= 0xC0) return 2;
  return 1;
}

// The last character of `text` begins at `*lead`; true when it is whole. A
// stray continuation byte counts as a whole character of its own.
bool LastCharacter(std::string_view text, size_t* lead) {
  size_t i = text.size() - 1;
  while (i > 0 && IsContinuation(text[i]) && text.size() - 1 - i < 3) --i;
  if (IsContinuation(text[i])) {
    *lead = text.size() - 1;
    return true;
  }
  *lead = i;
  return CharacterSize(text[i]) <= text.size() - i;
}

}  // namespace

void ShownText::Assign(std::string_view text) {
  text = text.substr(0, kMaxLength);
  size_t lead = 0;
  if (!text.empty() && !LastCharacter(text, &lead)) text = text.substr(0, lead);
  length_ = text.size();
  if (length_ > 0) std::memcpy(bytes_, text.data(), length_);
}

void ShownText::DropLastCharacters(size_t count) {
  for (; count > 0 && length_ > 0; --count) {
    size_t lead = 0;
    LastCharacter(view(), &lead);
    length_ = lead;
  }
}
