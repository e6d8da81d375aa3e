// ShortText: the byte string of 0 to 255 bytes that carries its own length.
// Titles, arguments, messages and report fields are all ShortTexts. It lives
// on the stack (no allocation) and keeps a zero byte after its last byte, so
// that it can be handed to the system as a NUL-terminated name.
#ifndef PLOG_COMMON_SHORT_TEXT_H_
#define PLOG_COMMON_SHORT_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ShortText {
 public:
  static constexpr size_t kMaxLength = 255;

  ShortText() { bytes_[0] = 0; }
  // Takes the first 255 bytes of `text`; the rest is cut.
  ShortText(std::string_view text) { Assign(text); }                  // NOLINT: implicit by design
  ShortText(const char* text) : ShortText(std::string_view(text)) {}  // NOLINT
  ShortText(const std::string& text) : ShortText(std::string_view(text)) {}  // NOLINT

  void Assign(std::string_view text);
  // Appends as much of `text` as fits; joining cuts the result at 255 bytes.
  ShortText& Append(std::string_view text);
  ShortText& Append(const ShortText& text) { return Append(text.view()); }
  // Sets the length to `length` (at most 255) and every byte to zero.
  void ResizeZeroed(size_t length);

  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  const char* data() const { return bytes_; }
  char* mutable_data() { return bytes_; }
  // The bytes followed by a zero byte (a title may itself hold zero bytes).
  const char* c_str() const { return bytes_; }
  std::string_view view() const { return std::string_view(bytes_, length_); }
  uint8_t operator[](size_t i) const { return static_cast<uint8_t>(bytes_[i]); }

  friend bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }

 private:
  uint8_t length_ = 0;
  char bytes_[kMaxLength + 1];
};

// The two joined, cut at 255 bytes.
ShortText operator+(const ShortText& a, const ShortText& b);

#endif  // PLOG_COMMON_SHORT_TEXT_H_
