#include "common/crc32.h"

#include <cstddef>

#include "common/crc32_clmul.h"
#include "common/crc32_table.h"

namespace {

// Below this the folding's fixed cost (setting up, then reducing 128 bits to
// 32) outweighs what it saves over the tables.
constexpr size_t kFoldingFrom = 32;

}  // namespace

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  static const bool clmul = Crc32ClmulWorks();
  if (bytes.size() >= kFoldingFrom && clmul) return Crc32ByClmul(bytes, crc);
  return Crc32ByTable(bytes, crc);
}
