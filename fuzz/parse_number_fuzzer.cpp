// The number rule of plogds' numeric arguments (stats/parse_number.h)
// against a model that leaves the digits to std::from_chars. The input, cut
// at 255 bytes as an argument is, is the text.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/short_text.h"
#include "fuzz/fuzz_check.h"
#include "stats/parse_number.h"

namespace {

ParsedNumber ModelNumber(std::string_view text) {
  const ParsedNumber invalid;
  size_t blanks = text.find_first_not_of(' ');
  if (blanks == std::string_view::npos) return invalid;
  text.remove_prefix(blanks);
  bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  bool hexadecimal = !text.empty() && text[0] == '$';
  if (hexadecimal) text.remove_prefix(1);
  // from_chars takes no sign, blank or prefix of its own: only digits remain.
  if (text.empty() || text[0] == '+' || text[0] == '-') return invalid;
  uint64_t value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, hexadecimal ? 16 : 10);
  if (error != std::errc() || end != text.data() + text.size()) return invalid;
  if (value > (hexadecimal ? 0xFFFFFFFFu : 2147483647u)) return invalid;
  uint32_t bits = static_cast<uint32_t>(value);
  if (negative) bits = ~bits + 1;
  ParsedNumber parsed;
  parsed.value = static_cast<int32_t>(bits);
  parsed.valid = true;
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
  ParsedNumber parsed = ParseNumber(ShortText(text));
  ParsedNumber model = ModelNumber(text);
  FUZZ_CHECK(parsed.valid == model.valid);
  FUZZ_CHECK(parsed.value == model.value);
  FUZZ_CHECK(IsNumber(ShortText(text)) == model.valid);
  FUZZ_CHECK(NumberOrZero(ShortText(text)) == model.value);
  return 0;
}
