// The lines a CSV export of plogx begins with, spelled out once for the
// tests: of play logs alone, and with listen columns.
#ifndef PLOG_TESTS_SUPPORT_EXPORT_HEADER_H_
#define PLOG_TESTS_SUPPORT_EXPORT_HEADER_H_

#include <string>

inline const std::string kCsvHeader = "local_time,utc_time,artist,title,stored_title\r\n";
inline const std::string kCsvListenHeader =
    "local_time,utc_time,artist,title,stored_title,album,length_seconds,played_seconds,player\r\n";

#endif  // PLOG_TESTS_SUPPORT_EXPORT_HEADER_H_
