// The ANSI and OEM code pages that Windows uses for a language, for the
// platforms that have no such pair of their own.
//
// The language is the part of a locale name before "_", "." or "@"
// ("de_DE.UTF-8" is German). English, "C", "POSIX", an empty name and any
// language not listed give 1252 and 437.
#ifndef PLOG_COMMON_CODE_PAGE_PAIR_H_
#define PLOG_COMMON_CODE_PAGE_PAIR_H_

#include <string_view>

struct CodePagePair {
  int ansi = 1252;
  int oem = 437;
};

CodePagePair CodePagesForLocale(std::string_view locale_name);

// The name of the locale in force for character types, as the C library would
// choose it: LC_ALL, else LC_CTYPE, else LANG; the first one set and not empty.
std::string_view CharacterTypeLocaleName();

#endif  // PLOG_COMMON_CODE_PAGE_PAIR_H_
