// The mark of --since-mark (export/listen_mark.h): any text either is no mark
// or reads as one whose own text it is again, so that a mark read and written
// back never changes and a damaged one is never taken for another listen.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "export/listen_mark.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<ListenMark> mark = ParseListenMark(text);
  if (!mark) return 0;
  FUZZ_CHECK(text.empty() || ListenMarkText(*mark) == text);
  FUZZ_CHECK(ParseListenMark(ListenMarkText(*mark)) == mark);
  FUZZ_CHECK(!mark->any || mark->same_second > 0);
  return 0;
}
