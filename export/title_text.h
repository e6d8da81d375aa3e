// Stored titles as UTF-8 text.
//
// Titles are stored in a single-byte OEM code page; each byte becomes its
// character of that page. Code page 65001 reads the stored bytes as UTF-8
// (a log written by another tool), each byte that is no part of a valid
// sequence becoming U+FFFD.
#ifndef PLOG_EXPORT_TITLE_TEXT_H_
#define PLOG_EXPORT_TITLE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kUtf8CodePage = 65001;

class TitleText {
 public:
  // False when the system knows no such page; the text then converts nothing.
  // With `blank_controls` each control character (below U+0020, U+007F to
  // U+009F) becomes a blank, for a terminal, which would take a title's
  // escape codes as its own.
  bool Load(int code_page, bool blank_controls = false);

  // The UTF-8 text of stored bytes, appended to `out`.
  void AppendUtf8(std::string_view stored, std::string* out) const;
  // True for code page 65001, whose characters take more than one byte; any
  // other page's text is its bytes' texts one after the other.
  bool reads_utf8() const { return utf8_; }

  // A text that an input kept in UTF-8 (an artist, a title, an album), as
  // stored bytes of code page 65001 are: each byte that is no part of a valid
  // sequence becomes U+FFFD, and controls are blanks where this text blanks
  // them.
  void AppendText(std::string_view utf8, std::string* out) const;

 private:
  void AppendFromUtf8(std::string_view stored, std::string* out) const;

  bool utf8_ = false;
  bool blank_controls_ = false;
  bool ascii_kept_ = false;  // each printable ASCII byte is its own character
  // The UTF-8 sequence of each byte: its length, then up to 3 bytes.
  char sequences_[256][4] = {};
};

// Appends the UTF-8 sequence of `code_point` (at most U+10FFFF, no surrogate).
void AppendCodePoint(uint32_t code_point, std::string* out);

#endif  // PLOG_EXPORT_TITLE_TEXT_H_
