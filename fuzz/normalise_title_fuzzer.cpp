// The reduction of the player's window text to a title against a model of
// its rule (recorder/normalise_title.h). The input, cut at 255 bytes as a
// window text is, is the raw text in a single-byte code page; the same text in
// UTF-8 must reduce, character for character, to the same title.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/short_text.h"
#include "fuzz/fuzz_check.h"
#include "recorder/normalise_title.h"
#include "recorder/shown_text.h"
#include "tests/support/latin1_to_utf8.h"

namespace {

std::string ModelTitle(const std::string& raw) {
  if (raw.rfind("Winamp", 0) == 0) return "";
  if (!raw.empty() && raw.back() == ']') return "";
  size_t stop = raw.find('.');
  if (stop == std::string::npos) return "";
  // The full stop and one byte after it go, then " - Winamp" where it fits.
  std::string rest = stop + 2 <= raw.size() ? raw.substr(stop + 2) : "";
  if (rest.size() >= 9) rest.resize(rest.size() - 9);
  return rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string raw(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
  ShortText title = NormaliseTitle(ShortText(raw));
  const std::string expected = ModelTitle(raw);
  FUZZ_CHECK(std::string(title.view()) == expected);
  ShownText shown = NormaliseShownTitle(ShownText(Latin1ToUtf8(raw)));
  FUZZ_CHECK(std::string(shown.view()) == Latin1ToUtf8(expected));
  return 0;
}
