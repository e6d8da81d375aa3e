// Writes bytes to this process's standard output or standard error exactly as
// they are (no line-end translation), for the program_run helper.
#ifndef PLOG_TESTS_SUPPORT_RAW_OUTPUT_H_
#define PLOG_TESTS_SUPPORT_RAW_OUTPUT_H_

#include <string_view>

enum class RawStream { Out, Err };

bool WriteRaw(RawStream stream, std::string_view bytes);

#endif  // PLOG_TESTS_SUPPORT_RAW_OUTPUT_H_
