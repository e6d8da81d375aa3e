// Crc32ByClmul: the CRC-32 of common/crc32.h by carry-less multiplication
// (x86's PCLMULQDQ), which folds sixteen bytes a step several times faster
// than the tables; a text shorter than sixteen bytes goes through
// Crc32ByTable.
#ifndef PLOG_COMMON_CRC32_CLMUL_H_
#define PLOG_COMMON_CRC32_CLMUL_H_

#include <cstdint>
#include <string_view>

// Whether this processor has the instructions Crc32ByClmul needs; false on
// every processor but x86.
bool Crc32ClmulWorks();

// The same value as Crc32(bytes, crc), for any length. Only when
// Crc32ClmulWorks(): elsewhere the processor would meet an instruction it
// does not know.
uint32_t Crc32ByClmul(std::string_view bytes, uint32_t crc);

#endif  // PLOG_COMMON_CRC32_CLMUL_H_
