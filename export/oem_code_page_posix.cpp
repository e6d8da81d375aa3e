#include <errno.h>
#include <iconv.h>

#include <string>

#include "common/code_page_pair.h"
#include "export/oem_code_page.h"

int SystemOemCodePage() {
  int page = CodePagesForLocale(CharacterTypeLocaleName()).oem;
  // A locale's page that iconv cannot convert (glibc has no 720) gave the
  // recorder only ASCII to store, which 437 reads as it was.
  uint32_t code_points[256];
  return ReadCodePageTable(page, code_points) ? page : 437;
}

bool ReadCodePageTable(int code_page, uint32_t (&code_points)[256]) {
  iconv_t cd = iconv_open("UTF-32LE", ("CP" + std::to_string(code_page)).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  bool single_byte = true;
  for (int byte = 0; byte < 256; ++byte) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    unsigned char out[8];
    char* source = &in;
    char* target = reinterpret_cast<char*>(out);
    size_t source_left = 1, target_left = sizeof(out);
    size_t done = iconv(cd, &source, &source_left, &target, &target_left);
    code_points[byte] = 0xFFFD;
    if (done == static_cast<size_t>(-1)) {
      // A byte that only begins a character belongs to a page of several bytes.
      if (errno == EINVAL) single_byte = false;
      continue;
    }
    if (sizeof(out) - target_left == 4) {
      code_points[byte] = out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
    }
  }
  iconv_close(cd);
  return single_byte;
}
