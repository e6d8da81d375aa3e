#include "common/crc32_table.h"

#include <array>
#include <cstddef>

namespace {

// Sixteen bytes a step (slicing by 16): kTables[k][b] is the CRC of byte b
// followed by k zero bytes, so the sixteen lookups of a step are independent
// of one another. Portable: the bytes are read one by one, whatever the
// machine's byte order.
constexpr size_t kSlice = 16;
using Tables = std::array<std::array<uint32_t, 256>, kSlice>;

constexpr Tables MakeTables() {
  Tables tables = {};
  for (uint32_t value = 0; value < 256; ++value) {
    uint32_t crc = value;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    tables[0][value] = crc;
  }
  for (size_t k = 1; k < kSlice; ++k) {
    for (uint32_t value = 0; value < 256; ++value) {
      const uint32_t before = tables[k - 1][value];
      tables[k][value] = tables[0][before & 0xFF] ^ (before >> 8);
    }
  }
  return tables;
}

constexpr Tables kTables = MakeTables();

uint32_t Word(const unsigned char* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

}  // namespace

uint32_t Crc32ByTable(std::string_view bytes, uint32_t crc) {
  crc = ~crc;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = at + bytes.size();
  const auto& t = kTables;
  for (; end - at >= static_cast<ptrdiff_t>(kSlice); at += kSlice) {
    const uint32_t a = Word(at) ^ crc, b = Word(at + 4), c = Word(at + 8), d = Word(at + 12);
    crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
          t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
          t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
          t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
  }
  for (; at < end; ++at) crc = t[0][(crc ^ *at) & 0xFF] ^ (crc >> 8);
  return ~crc;
}
