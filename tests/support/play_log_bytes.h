// Builds the bytes of play-log fixtures: a record is the stamp, least
// significant byte first, a length byte and the title.
#ifndef PLOG_TESTS_SUPPORT_PLAY_LOG_BYTES_H_
#define PLOG_TESTS_SUPPORT_PLAY_LOG_BYTES_H_

#include <cstdint>
#include <string>

inline std::string RecordBytes(uint32_t stamp, const std::string& title) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(stamp >> (8 * i)));
  bytes.push_back(static_cast<char>(title.size()));
  return bytes + title;
}

#endif  // PLOG_TESTS_SUPPORT_PLAY_LOG_BYTES_H_
