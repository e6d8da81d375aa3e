/*
 * Gives random bytes and a clock-based number through the Windows API.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include "tally/random_seed.h"

bool SystemRandomBytes(void* bytes, size_t size) {
  // The system-preferred flag goes with a null algorithm handle; a status of 0 means success.
  return BCryptGenRandom(nullptr, static_cast<PUCHAR>(bytes), static_cast<ULONG>(size),
                         BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

uint64_t ClockAndProcessId() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<uint64_t>(now.QuadPart) + (static_cast<uint64_t>(GetCurrentProcessId()) << 40);
}
