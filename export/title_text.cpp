/*
 * Turns stored or player-given text into UTF-8 at the end of the caller's string. Load chooses the
 * way for stored bytes: code page 65001 is decoded and encoded again character by character, while
 * another page fills a table of sequences that AppendUtf8 copies from. Until a Load succeeds that
 * table is all zero lengths, and AppendUtf8 appends nothing. AppendText reads UTF-8 whatever the
 * page is.
 */
#include "export/title_text.h"

#include <cstring>

#include "common/byte_words.h"
#include "common/code_page_table.h"
#include "common/utf8_text.h"

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsControl(uint32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

}  // namespace

void AppendCodePoint(uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 becomes 0xC3 0xA9: its top bits 3 go into the lead byte, its low six bits 0x29 into
    // the next.
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | c >> 18));
    out->push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool TitleText::Load(int code_page, bool blank_controls) {
  utf8_ = code_page == kUtf8CodePage;
  blank_controls_ = blank_controls;
  ascii_kept_ = false;
  if (utf8_) return true;
  uint32_t code_points[256];
  if (!ReadCodePageTable(code_page, code_points)) return false;
  for (int byte = 0; byte < 256; ++byte) {
    std::string sequence;
    uint32_t code_point = code_points[byte];
    if (blank_controls_ && IsControl(code_point)) code_point = ' ';
    // Only a single-byte page is read, so no byte maps beyond the BMP.
    AppendCodePoint(code_point < 0x10000 ? code_point : kReplacement, &sequence);
    sequences_[byte][0] = static_cast<char>(sequence.size());
    sequence.copy(&sequences_[byte][1], sequence.size());
  }
  ascii_kept_ = true;
  // One printable byte that the page maps elsewhere turns the eight-byte copy off, since that copy
  // skips the table.
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    ascii_kept_ = ascii_kept_ && sequences_[byte][0] == 1 && sequences_[byte][1] == byte;
  }
  return true;
}

void TitleText::AppendUtf8(std::string_view stored, std::string* out) const {
  if (utf8_) return AppendFromUtf8(stored, out);
  // A title is at most 255 bytes and no byte takes more than 3: one append.
  char utf8[3 * 256];
  char* to = utf8;
  while (!stored.empty()) {
    // A longer text goes in pieces of 256 bytes, which fill at most the 768 of the buffer. In a
    // single-byte page a cut can't split a character.
    size_t part = stored.size() < 256 ? stored.size() : 256;
    const char* at = stored.data();
    const char* const end = at + part;
    // Printable ASCII, where the page keeps it, eight bytes at a time.
    while (ascii_kept_ && end - at >= 8 && BytesNotPrintable(LoadWord(at)) == 0) {
      std::memcpy(to, at, 8);
      to += 8;
      at += 8;
    }
    for (; at != end; ++at) {
      const char* sequence = sequences_[static_cast<uint8_t>(*at)];
      // Three bytes are copied whatever the length, which spares a branch; `to` moves on by the
      // real length, so the next sequence overwrites the surplus.
      to[0] = sequence[1];
      to[1] = sequence[2];
      to[2] = sequence[3];
      to += sequence[0];
    }
    out->append(utf8, static_cast<size_t>(to - utf8));
    to = utf8;
    stored.remove_prefix(part);
  }
}

void TitleText::AppendText(std::string_view utf8, std::string* out) const {
  // Most texts are plain ASCII, which needs no look at each character.
  const char* at = utf8.data();
  const char* const end = at + utf8.size();
  while (end - at >= 8 && BytesNotPrintable(LoadWord(at)) == 0) at += 8;
  bool plain = true;
  // Bytes from 0x80 up fail one of the two tests whether char is signed or not.
  for (; at != end; ++at) plain &= *at >= 0x20 && *at < 0x7F;
  if (plain) {
    out->append(utf8);
    return;
  }
  AppendFromUtf8(utf8, out);
}

void TitleText::AppendFromUtf8(std::string_view stored, std::string* out) const {
  for (size_t at = 0; at < stored.size();) {
    // NextUtf8Char moves `at` forward, so the loop has no step of its own.
    uint32_t code_point = NextUtf8Char(stored, &at);
    if (blank_controls_ && IsControl(code_point)) code_point = ' ';
    AppendCodePoint(code_point, out);
  }
}
