/*
 * Maps a locale name to a pair of code pages by cutting out its language and searching a fixed
 * table, with the default pair for whatever the table lacks. The locale name can come from the
 * environment, which CharacterTypeLocaleName reads afresh on each call.
 */
#include "common/code_page_pair.h"

#include <cstdlib>

namespace {

struct LanguagePair {
  std::string_view language;
  CodePagePair pair;
};

constexpr CodePagePair kWestern = {1252, 850};
constexpr CodePagePair kCentral = {1250, 852};
constexpr CodePagePair kCyrillic = {1251, 866};

constexpr LanguagePair kLanguages[] = {
    {"af", kWestern},    {"br", kWestern},    {"ca", kWestern},    {"da", kWestern},
    {"de", kWestern},    {"es", kWestern},    {"eu", kWestern},    {"fi", kWestern},
    {"fo", kWestern},    {"fr", kWestern},    {"fy", kWestern},    {"ga", kWestern},
    {"gd", kWestern},    {"gl", kWestern},    {"is", kWestern},    {"it", kWestern},
    {"lb", kWestern},    {"nb", kWestern},    {"nl", kWestern},    {"nn", kWestern},
    {"no", kWestern},    {"oc", kWestern},    {"pt", kWestern},    {"rm", kWestern},
    {"sv", kWestern},    {"wa", kWestern},    {"bs", kCentral},    {"cs", kCentral},
    {"hr", kCentral},    {"hu", kCentral},    {"pl", kCentral},    {"ro", kCentral},
    {"sk", kCentral},    {"sl", kCentral},    {"sq", kCentral},    {"be", kCyrillic},
    {"bg", kCyrillic},   {"kk", kCyrillic},   {"ky", kCyrillic},   {"mk", kCyrillic},
    {"mn", kCyrillic},   {"ru", kCyrillic},   {"sr", kCyrillic},   {"tt", kCyrillic},
    {"uk", kCyrillic},   {"el", {1253, 737}}, {"az", {1254, 857}}, {"tr", {1254, 857}},
    {"he", {1255, 862}}, {"yi", {1255, 862}}, {"ar", {1256, 720}}, {"fa", {1256, 720}},
    {"ur", {1256, 720}}, {"et", {1257, 775}}, {"lt", {1257, 775}}, {"lv", {1257, 775}},
};

}  // namespace

// The comparison is exact and case-sensitive, so "DE_de" finds no entry and gets the default pair.
CodePagePair CodePagesForLocale(std::string_view locale_name) {
  // Without a separator find_first_of gives npos, and substr then takes the whole name.
  std::string_view language = locale_name.substr(0, locale_name.find_first_of("_.@"));
  // Serbian in the Latin script is written with the central European pages.
  if (language == "sr" && locale_name.ends_with("@latin")) return kCentral;
  for (const LanguagePair& entry : kLanguages) {
    if (entry.language == language) return entry.pair;
  }
  return CodePagePair();
}

std::string_view CharacterTypeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable is passed over like an unset one. The view returned points into the
    // environment's own storage, so use it before the environment changes.
    if (value != nullptr && value[0] != 0) return value;
  }
  return std::string_view();
}
