// What the exporter's end-to-end tests do differently on each platform.
#ifndef PLOG_TESTS_E2E_PLOGX_TEST_PLATFORM_H_
#define PLOG_TESTS_E2E_PLOGX_TEST_PLATFORM_H_

#include <string>

// Makes the programs this process starts run in the time zone `zone` (a TZ
// name) where it can; false when they run in another. Linux: sets TZ, which
// the C library reads, where the system has the zone's rules. Windows under
// Wine: Wine takes the zone from TZ when the Wine process starts, and a TZ set
// from inside never reaches the Unix side of the programs started; true only
// when the test was started with TZ set to `zone` (CTest sets it, one test run
// per zone).
bool ProgramsRunInTimeZone(const std::string& zone);

// The device that takes every byte and keeps none: /dev/null, NUL.
std::string NullDeviceName();
// True while `name` is a character device, as the null device must stay.
bool IsCharacterDevice(const std::string& name);

// Makes the existing file `name` read-only, or writable again (so that the
// test's folder can be removed). MakeReadOnly is false where the programs
// this process starts may write the file all the same: root on Linux.
bool MakeReadOnly(const std::string& name);
void MakeWritable(const std::string& name);

#endif  // PLOG_TESTS_E2E_PLOGX_TEST_PLATFORM_H_
