// WriteAll: the one loop that writes every byte, over FileSystem::Write,
// which may take fewer bytes than asked (a pipe, a signal).
#ifndef PLOG_COMMON_WRITE_ALL_H_
#define PLOG_COMMON_WRITE_ALL_H_

#include <string_view>

#include "common/file_system.h"

// Writes all of `bytes` to `file`; `bytes` of the result tells how many went
// out. A write that takes none is refused as a full disk by the platforms
// (ENOSPC, ERROR_DISK_FULL), and with the code 0 by any other file system.
IoResult WriteAll(FileSystem& files, FileHandle file, std::string_view bytes);

#endif  // PLOG_COMMON_WRITE_ALL_H_
