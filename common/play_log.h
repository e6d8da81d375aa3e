// The play log: PlayRecords one after another from offset 0, with no header,
// trailer or separator. A record is a PackedDateTime stored least significant
// byte first, a length byte L and L title bytes (5 to 260 bytes in all).
// Records are only ever appended; the one exception is the running recorder,
// which cuts off a record cut short at the end (see MendTornRecord). Positions
// and sizes stay within signed 32 bits, so a log holds at most 2,147,483,647
// bytes.
#ifndef PLOG_COMMON_PLAY_LOG_H_
#define PLOG_COMMON_PLAY_LOG_H_

#include <cstdint>
#include <string_view>

#include "common/packed_date_time.h"

constexpr int64_t kMaxPlayLogSize = 2147483647;
constexpr int kStampBytes = 4;
// The stamp and the length byte, before the title.
constexpr int kRecordHeadBytes = kStampBytes + 1;
constexpr int kLongestRecordBytes = kRecordHeadBytes + 255;

// The stamp stored in the four bytes at `bytes`, least significant first.
inline PackedDateTime StampFromBytes(const uint8_t* bytes) {
  return static_cast<PackedDateTime>(bytes[0]) | static_cast<PackedDateTime>(bytes[1]) << 8 |
         static_cast<PackedDateTime>(bytes[2]) << 16 | static_cast<PackedDateTime>(bytes[3]) << 24;
}

// Whether a stored title names a play: not empty, and not made only of zero
// bytes, the fill with which the recorder completes a record cut short where
// the log may not be shortened. No player shows a NUL.
inline bool NamesAPlay(std::string_view title) {
  return title.find_first_not_of('\0') != std::string_view::npos;
}

#endif  // PLOG_COMMON_PLAY_LOG_H_
