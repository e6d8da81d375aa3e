// The first three lines of every top list, spelled out once for the tests.
#ifndef PLOG_TESTS_SUPPORT_REPORT_HEADER_H_
#define PLOG_TESTS_SUPPORT_REPORT_HEADER_H_

#include <string>

inline const std::string kReportHeaderBlock =
    "\r\n"
    "  No. Theme                                                  Hits  Date  Time\r\n"
    "  --- ----------------------------------------------------- ----- ----- -----\r\n";

#endif  // PLOG_TESTS_SUPPORT_REPORT_HEADER_H_
