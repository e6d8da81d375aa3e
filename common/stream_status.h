// The sticky status of an open play log: the first failure sets it and nothing
// resets it until the file is closed. Callers test Ok against not Ok.
#ifndef PLOG_COMMON_STREAM_STATUS_H_
#define PLOG_COMMON_STREAM_STATUS_H_

enum class StreamStatus {
  Ok = 0,
  AccessFailed = -1,  // a position query, seek, read or write was refused
  OpenFailed = -2,    // the file could not be opened or created
  ReadShort = -3,     // the file ended before a read had all its bytes
  WriteShort = -4,    // the file system took fewer bytes than a write gave
};

#endif  // PLOG_COMMON_STREAM_STATUS_H_
