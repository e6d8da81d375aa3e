#include <errno.h>
#include <iconv.h>

#include <string>

#include "common/code_page_pair.h"
#include "common/code_page_table.h"

namespace {

// One iconv conversion descriptor; not valid when iconv lacks the page.
class Converter {
 public:
  explicit Converter(int code_page)
      : cd_(iconv_open("UTF-32LE", ("CP" + std::to_string(code_page)).c_str())) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The character of the one byte `in`, kNoCharacter where the page has none;
  // false when the byte only begins a character of several bytes.
  bool ConvertByte(uint8_t in, uint32_t* code_point) {
    *code_point = kNoCharacter;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char byte = static_cast<char>(in);
    unsigned char out[8];
    char* source = &byte;
    size_t source_left = 1;
    char* target = reinterpret_cast<char*>(out);
    size_t target_left = sizeof(out);
    if (iconv(cd_, &source, &source_left, &target, &target_left) == static_cast<size_t>(-1)) {
      return errno != EINVAL;
    }
    // A page that combines a letter with the marks after it (1255, 1258)
    // holds the letter back until the end of the input.
    if (iconv(cd_, nullptr, nullptr, &target, &target_left) == static_cast<size_t>(-1)) {
      return true;
    }
    if (sizeof(out) - target_left == 4) {
      *code_point = out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

int SystemOemCodePage() {
  int page = CodePagesForLocale(CharacterTypeLocaleName()).oem;
  // A locale's page that iconv cannot convert (glibc has no 720) gave the
  // recorder only ASCII to store, which 437 reads as it was.
  uint32_t code_points[256];
  return ReadCodePageTable(page, code_points) ? page : 437;
}

bool ReadCodePageTable(int code_page, uint32_t (&code_points)[256]) {
  Converter converter(code_page);
  if (!converter.valid()) return false;
  bool single_byte = true;
  for (int byte = 0; byte < 256; ++byte) {
    if (!converter.ConvertByte(static_cast<uint8_t>(byte), &code_points[byte])) {
      single_byte = false;
    }
  }
  return single_byte;
}
