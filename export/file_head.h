// The first bytes of a file, to tell what it holds before it is replaced.
#ifndef PLOG_EXPORT_FILE_HEAD_H_
#define PLOG_EXPORT_FILE_HEAD_H_

#include <cstddef>
#include <string>

#include "common/file_system.h"

// Reads up to `most` bytes of the existing file `name` from its start into
// `*head` (fewer for a shorter file); the system's refusal where it cannot.
IoResult ReadFileHead(FileSystem& files, const std::string& name, size_t most, std::string* head);

#endif  // PLOG_EXPORT_FILE_HEAD_H_
