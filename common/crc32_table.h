// Crc32ByTable: the CRC-32 of common/crc32.h by table lookups alone, on any
// processor and for any length; Crc32 takes it where the folding of
// common/crc32_clmul.h cannot run, and that folding for short texts.
#ifndef PLOG_COMMON_CRC32_TABLE_H_
#define PLOG_COMMON_CRC32_TABLE_H_

#include <cstdint>
#include <string_view>

// The same value as Crc32(bytes, crc).
uint32_t Crc32ByTable(std::string_view bytes, uint32_t crc);

#endif  // PLOG_COMMON_CRC32_TABLE_H_
