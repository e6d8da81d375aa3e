// What the exporter's end-to-end tests do differently on each platform.
#ifndef PLOG_TESTS_E2E_PLOGX_TEST_PLATFORM_H_
#define PLOG_TESTS_E2E_PLOGX_TEST_PLATFORM_H_

#include <string>

// Makes the programs this process starts run in the time zone `zone` (a TZ
// name) where it can; false when they run in another. Linux: sets TZ, which
// the C library reads. Windows under Wine: Wine takes the zone from TZ when
// the Wine process starts, and a TZ set from inside never reaches the Unix
// side of the programs started; true only when the test was started with TZ
// set to `zone` (CTest sets it, one test run per zone).
bool ProgramsRunInTimeZone(const std::string& zone);

#endif  // PLOG_TESTS_E2E_PLOGX_TEST_PLATFORM_H_
