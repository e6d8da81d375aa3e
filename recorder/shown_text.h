// ShownText: a title or a line piece as the player shows it, in UTF-8, for the
// UTF-8 now-playing line. Holds up to 765 bytes (255 characters of the ANSI
// code page each take at most 3 bytes in UTF-8) and lives on the stack.
// Text is never cut inside a character: a cut, and an incomplete character at
// the end of the text given, drop the whole character.
#ifndef PLOG_RECORDER_SHOWN_TEXT_H_
#define PLOG_RECORDER_SHOWN_TEXT_H_

#include <cstddef>
#include <string_view>

class ShownText {
 public:
  static constexpr size_t kMaxLength = 3 * 255;

  ShownText() = default;
  explicit ShownText(std::string_view text) { Assign(text); }

  void Assign(std::string_view text);
  // Drops the last `count` characters (all of them where fewer are left).
  void DropLastCharacters(size_t count);

  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  const char* data() const { return bytes_; }
  std::string_view view() const { return std::string_view(bytes_, length_); }

  friend bool operator==(const ShownText& a, const ShownText& b) { return a.view() == b.view(); }

 private:
  size_t length_ = 0;
  char bytes_[kMaxLength];
};

#endif  // PLOG_RECORDER_SHOWN_TEXT_H_
