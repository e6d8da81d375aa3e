#include "recorder/code_page_tables_posix.h"

#include <iconv.h>

#include <algorithm>
#include <string>

namespace {

constexpr uint8_t kUnmapped = '?';

// One iconv conversion descriptor; not valid when iconv lacks either page.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the one byte `in`; the number of output bytes, 0 when it fails.
  size_t ConvertByte(uint8_t in, char* out, size_t capacity) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char byte = static_cast<char>(in);
    char* source = &byte;
    size_t source_left = 1;
    char* target = out;
    size_t target_left = capacity;
    if (iconv(cd_, &source, &source_left, &target, &target_left) == static_cast<size_t>(-1)) {
      return 0;
    }
    // A stateful page could hold the byte back until the end of the input.
    if (iconv(cd_, nullptr, nullptr, &target, &target_left) == static_cast<size_t>(-1)) return 0;
    return capacity - target_left;
  }

 private:
  iconv_t cd_;
};

std::string PageName(int page) { return "CP" + std::to_string(page); }

// The length of a UTF-8 sequence from its first byte, 0 for a byte that
// cannot begin one.
size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the sequence at the start of `text`; false when it is not valid.
bool DecodeUtf8(std::string_view text, uint32_t* code_point, size_t* length) {
  uint8_t lead = static_cast<uint8_t>(text[0]);
  size_t n = SequenceLength(lead);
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
  if (value < kSmallest[n] || value > 0x10FFFF || surrogate) return false;
  *code_point = value;
  *length = n;
  return true;
}

}  // namespace

CodePageTables::CodePageTables(CodePagePair pair) {
  Converter to_oem(PageName(pair.oem), PageName(pair.ansi));
  Converter to_unicode("UTF-32LE", PageName(pair.ansi));
  for (int byte = 0; byte < 256; ++byte) {
    uint8_t ansi = static_cast<uint8_t>(byte);
    char out[8];
    bool known = to_oem.valid() && to_unicode.valid();
    if (!known) {
      ansi_to_oem_[byte] = ansi < 0x80 ? ansi : kUnmapped;
      if (ansi < 0x80) to_ansi_[to_ansi_count_++] = {ansi, ansi};
      continue;
    }
    ansi_to_oem_[byte] =
        to_oem.ConvertByte(ansi, out, sizeof(out)) == 1 ? static_cast<uint8_t>(out[0]) : kUnmapped;
    if (to_unicode.ConvertByte(ansi, out, sizeof(out)) == 4) {
      uint32_t code_point = static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8 |
                            static_cast<uint8_t>(out[2]) << 16 |
                            static_cast<uint32_t>(static_cast<uint8_t>(out[3])) << 24;
      to_ansi_[to_ansi_count_++] = {code_point, ansi};
    }
  }
  std::sort(to_ansi_, to_ansi_ + to_ansi_count_,
            [](const Mapping& a, const Mapping& b) { return a.code_point < b.code_point; });
}

uint8_t CodePageTables::AnsiOf(uint32_t code_point) const {
  const Mapping* end = to_ansi_ + to_ansi_count_;
  const Mapping* found = std::lower_bound(
      to_ansi_, end, code_point,
      [](const Mapping& mapping, uint32_t value) { return mapping.code_point < value; });
  return found != end && found->code_point == code_point ? found->ansi : kUnmapped;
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
  static const CodePageTables tables(CodePagesForLocale(CharacterTypeLocaleName()));
  return tables;
}
