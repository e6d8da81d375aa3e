/*
 * Chooses the CRC routine by a processor check made once, on first use.
 */
#include "common/crc32.h"

#include "common/crc32_clmul.h"
#include "common/crc32_table.h"

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  static const bool clmul = Crc32ClmulWorks();
  return clmul ? Crc32ByClmul(bytes, crc) : Crc32ByTable(bytes, crc);
}
