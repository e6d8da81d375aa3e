/*
 * Fills and joins texts through Append, which cuts at 255 bytes and sets the closing zero byte
 * anew.
 */
#include "common/short_text.h"

#include <cstring>

void ShortText::Assign(std::string_view text) {
  length_ = 0;
  Append(text);
}

ShortText& ShortText::Append(std::string_view text) {
  // With 250 bytes held the room is 5, so a 10-byte text adds its first 5.
  size_t room = kMaxLength - length_;
  size_t taken = text.size() < room ? text.size() : room;
  if (taken > 0) std::memcpy(bytes_ + length_, text.data(), taken);
  length_ = static_cast<uint8_t>(length_ + taken);
  bytes_[length_] = 0;
  return *this;
}

void ShortText::ResizeZeroed(size_t length) {
  if (length > kMaxLength) length = kMaxLength;
  std::memset(bytes_, 0, length + 1);
  length_ = static_cast<uint8_t>(length);
}

ShortText operator+(const ShortText& a, const ShortText& b) {
  ShortText joined = a;
  joined.Append(b);
  return joined;
}
