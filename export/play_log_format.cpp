/*
 * Encodes each listen in a stack buffer, its title cut to 255 bytes, and appends it.
 */
#include "export/play_log_format.h"

#include "common/play_log.h"

void PlayLogFormat::Add(const Play& play) {
  uint8_t record[kLongestRecordBytes];
  size_t length = EncodeRecord(play.stamp, play.stored_title.substr(0, 255), record);
  out_.text().append(reinterpret_cast<const char*>(record), length);
  out_.Written();
}
