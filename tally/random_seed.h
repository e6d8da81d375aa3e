// Unpredictable bytes for the key of the title hash (tally/title_hash.h).
// FillRandomSeed is the one entry; the two functions below it are the
// platform's, defined in random_seed_posix.cpp (getrandom) and
// random_seed_win32.cpp (BCryptGenRandom).
#ifndef PLOG_TALLY_RANDOM_SEED_H_
#define PLOG_TALLY_RANDOM_SEED_H_

#include <cstddef>
#include <cstdint>

// Fills `size` bytes at `bytes`. Never fails: should the system's source
// refuse, the bytes are spread from the fine clock and the process id, which
// still differ from run to run.
void FillRandomSeed(void* bytes, size_t size);

// The system's source: false when it refuses.
bool SystemRandomBytes(void* bytes, size_t size);
// A fine clock reading with the process id mixed in.
uint64_t ClockAndProcessId();

#endif  // PLOG_TALLY_RANDOM_SEED_H_
