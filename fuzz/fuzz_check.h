// What the fuzz targets share: a failed check prints what was found and ends
// the run at once, so that libFuzzer saves the input that caused it.
#ifndef PLOG_FUZZ_FUZZ_CHECK_H_
#define PLOG_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

#endif  // PLOG_FUZZ_FUZZ_CHECK_H_
