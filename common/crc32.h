// Crc32: the CRC-32 of the listen log's lines, the one of zlib, PNG and
// Ethernet (IEEE 802.3, reflected polynomial 0xEDB88320), so that any reader
// checks a line with the CRC its language ships (Python's zlib.crc32).
#ifndef PLOG_COMMON_CRC32_H_
#define PLOG_COMMON_CRC32_H_

#include <cstdint>
#include <string_view>

// The CRC-32 of `bytes`; `crc` the CRC of the bytes before them, so that a
// text in pieces gives the CRC of the whole, as zlib's crc32(crc, buf, len).
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

#endif  // PLOG_COMMON_CRC32_H_
