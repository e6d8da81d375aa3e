/*
 * Builds and searches the byte tables of one ANSI and OEM pair. The constructor reads both pages
 * as tables from byte to character, sorts each by character and joins them into a direct
 * ANSI-to-OEM array. The sorted ANSI mappings are kept for the text conversions, which look up one
 * character at a time by binary search. Nothing changes after construction, so
 * LocaleCodePageTables can hand the same object to every caller.
 */
#include "recorder/code_page_tables_posix.h"

#include <algorithm>

#include "common/code_page_table.h"

namespace {

constexpr uint8_t kUnmapped = '?';

// The length of a UTF-8 sequence from its first byte, 0 for a byte that
// cannot begin one.
size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they count as bytes that begin
  // nothing.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the sequence at the start of `text`; false when it is not valid.
bool DecodeUtf8(std::string_view text, uint32_t* code_point, size_t* length) {
  uint8_t lead = static_cast<uint8_t>(text[0]);
  size_t n = SequenceLength(lead);
  // The size check also keeps the loop below inside `text` when a sequence is cut off at the end.
  if (n == 0 || n > text.size()) return false;
  static constexpr uint8_t kLeadMasks[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  uint32_t value = lead & kLeadMasks[n];
  for (size_t i = 1; i < n; ++i) {
    uint8_t next = static_cast<uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3F);
  }
  bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  // The smallest value for each length refuses overlong forms: E0 80 80 decodes to 0, below the
  // 0x800 that three bytes need.
  if (value < kSmallest[n] || value > 0x10FFFF || surrogate) return false;
  *code_point = value;
  *length = n;
  return true;
}

}  // namespace

CodePageTables::CodePageTables(CodePagePair pair) {
  uint32_t ansi_characters[256];
  uint32_t oem_characters[256];
  if (!ReadCodePageTable(pair.ansi, ansi_characters) ||
      !ReadCodePageTable(pair.oem, oem_characters)) {
    for (int byte = 0; byte < 256; ++byte) {
      uint8_t ansi = static_cast<uint8_t>(byte);
      ansi_to_oem_[byte] = ansi < 0x80 ? ansi : kUnmapped;
      // Bytes are visited in rising order, so these mappings are already sorted as Find requires.
      if (ansi < 0x80) to_ansi_[to_ansi_count_++] = {ansi, ansi};
    }
    return;
  }
  to_ansi_count_ = SortedMappings(ansi_characters, to_ansi_);
  Mapping to_oem[256];
  size_t to_oem_count = SortedMappings(oem_characters, to_oem);
  for (int byte = 0; byte < 256; ++byte) {
    // For the pair 1252 and 437, byte 0xE9 is the character U+00E9, which page 437 holds at 0x82.
    ansi_to_oem_[byte] = ansi_characters[byte] == kNoCharacter
                             ? kUnmapped
                             : Find(to_oem, to_oem_count, ansi_characters[byte]);
  }
}

size_t CodePageTables::SortedMappings(const uint32_t (&characters)[256], Mapping* mappings) {
  size_t count = 0;
  for (int byte = 0; byte < 256; ++byte) {
    if (characters[byte] != kNoCharacter) {
      mappings[count++] = {characters[byte], static_cast<uint8_t>(byte)};
    }
  }
  // Where two bytes give one character, the first of them stands for it.
  std::stable_sort(mappings, mappings + count,
                   [](const Mapping& a, const Mapping& b) { return a.code_point < b.code_point; });
  return count;
}

uint8_t CodePageTables::Find(const Mapping* mappings, size_t count, uint32_t code_point) {
  const Mapping* end = mappings + count;
  // Lands on the first mapping of equal characters, which after the stable sort is the one with
  // the lowest byte.
  const Mapping* found = std::lower_bound(
      mappings, end, code_point,
      [](const Mapping& mapping, uint32_t value) { return mapping.code_point < value; });
  return found != end && found->code_point == code_point ? found->byte : kUnmapped;
}

ShortText CodePageTables::Utf8ToAnsi(std::string_view utf8) const {
  char ansi[ShortText::kMaxLength];
  size_t size = 0;
  while (!utf8.empty() && size < sizeof(ansi)) {
    uint32_t code_point = 0;
    size_t length = 1;
    ansi[size++] =
        static_cast<char>(DecodeUtf8(utf8, &code_point, &length) ? AnsiOf(code_point) : kUnmapped);
    utf8.remove_prefix(length);
  }
  return ShortText(std::string_view(ansi, size));
}

ShortText CodePageTables::Latin1ToAnsi(std::string_view latin1) const {
  char ansi[ShortText::kMaxLength];
  size_t size = std::min(latin1.size(), sizeof(ansi));
  // Every ISO 8859-1 byte is the code point of the same number.
  for (size_t i = 0; i < size; ++i)
    ansi[i] = static_cast<char>(AnsiOf(static_cast<uint8_t>(latin1[i])));
  return ShortText(std::string_view(ansi, size));
}

const CodePageTables& LocaleCodePageTables() {
  // Built once, on the first call; a locale set later does not change these tables.
  static const CodePageTables tables(CodePagesForLocale(CharacterTypeLocaleName()));
  return tables;
}
