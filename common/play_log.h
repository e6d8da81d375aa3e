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

// One whole record of the play log.
struct PlayRecord {
  int32_t offset = 0;  // where its stamp begins
  PackedDateTime stamp = 0;
  std::string_view title;  // 0 to 255 bytes, as stored
  // Where the record ends: the offset of the record after it.
  int32_t end() const { return offset + kRecordHeadBytes + static_cast<int32_t>(title.size()); }
};

// The record coded at `offset` in `bytes`, a whole record: the title views
// its bytes there.
inline PlayRecord DecodeRecord(int32_t offset, const uint8_t* bytes) {
  PlayRecord record;
  record.offset = offset;
  record.stamp =
      static_cast<PackedDateTime>(bytes[0]) | static_cast<PackedDateTime>(bytes[1]) << 8 |
      static_cast<PackedDateTime>(bytes[2]) << 16 | static_cast<PackedDateTime>(bytes[3]) << 24;
  record.title =
      std::string_view(reinterpret_cast<const char*>(bytes + kRecordHeadBytes), bytes[kStampBytes]);
  return record;
}

// Codes the record of `stamp` and `title` (at most 255 bytes) into `bytes`;
// its length, 5 to 260 bytes.
inline size_t EncodeRecord(PackedDateTime stamp, std::string_view title,
                           uint8_t (&bytes)[kLongestRecordBytes]) {
  for (int i = 0; i < kStampBytes; ++i) bytes[i] = static_cast<uint8_t>(stamp >> (8 * i));
  bytes[kStampBytes] = static_cast<uint8_t>(title.size());
  for (size_t i = 0; i < title.size(); ++i) {
    bytes[kRecordHeadBytes + i] = static_cast<uint8_t>(title[i]);
  }
  return kRecordHeadBytes + title.size();
}

// Whether a stored title names a play: not empty, and not made only of zero
// bytes, the fill with which the recorder completes a record cut short where
// the log may not be shortened. No player shows a NUL.
inline bool NamesAPlay(std::string_view title) {
  return title.find_first_not_of('\0') != std::string_view::npos;
}

#endif  // PLOG_COMMON_PLAY_LOG_H_
