// UTF-8 as RFC 3629 has it: no overlong form, no surrogate, nothing above
// U+10FFFF. Texts that come from outside (a player, a file of another
// program) are made valid before they are kept.
#ifndef PLOG_COMMON_UTF8_TEXT_H_
#define PLOG_COMMON_UTF8_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length of the well-formed character that `text`, not empty, starts
// with, or 0 where its first byte starts none.
size_t Utf8CharLength(std::string_view text);

// The character at `text[*at]` (`*at` inside `text`), moving `*at` past it;
// U+FFFD, one byte on, where that byte starts no well-formed character.
uint32_t NextUtf8Char(std::string_view text, size_t* at);

// `text` appended to `*out` as valid UTF-8: each byte that starts no
// character becomes U+FFFD.
void AppendValidUtf8(std::string_view text, std::string* out);

#endif  // PLOG_COMMON_UTF8_TEXT_H_
