/*
 * Runs CodePagesForLocale over a table of locale names and checks both halves of the pair it
 * returns, the ANSI and the OEM page. The names come with and without a country, an encoding or a
 * modifier.
 */
#include "common/code_page_pair.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePagesForLocaleTest, GivesThePairWindowsUsesForTheLanguage) {
  struct Case {
    const char* locale;
    int ansi;
    int oem;
  };
  // The modifier can change the answer: sr_RS gives 1251 and 866, sr_RS@latin 1250 and 852.
  // Unknown names such as xx_YY get 1252 and 437.
  const Case kCases[] = {
      {"", 1252, 437},
      {"C", 1252, 437},
      {"POSIX", 1252, 437},
      {"C.UTF-8", 1252, 437},
      {"en_US.UTF-8", 1252, 437},
      {"en_GB", 1252, 437},
      {"de_DE.UTF-8", 1252, 850},
      {"fr_FR@euro", 1252, 850},
      {"sv", 1252, 850},
      {"pt_BR.UTF-8", 1252, 850},
      {"pl_PL.UTF-8", 1250, 852},
      {"cs_CZ", 1250, 852},
      {"hu_HU", 1250, 852},
      {"ru_RU.UTF-8", 1251, 866},
      {"uk_UA", 1251, 866},
      {"sr_RS", 1251, 866},
      {"sr_RS@latin", 1250, 852},
      {"el_GR.UTF-8", 1253, 737},
      {"tr_TR.UTF-8", 1254, 857},
      {"he_IL", 1255, 862},
      {"ar_EG.UTF-8", 1256, 720},
      {"lt_LT", 1257, 775},
      {"lv_LV", 1257, 775},
      {"et_EE", 1257, 775},
      {"xx_YY", 1252, 437},
      {"english", 1252, 437},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.locale);
    CodePagePair pair = CodePagesForLocale(c.locale);
    EXPECT_EQ(pair.ansi, c.ansi);
    EXPECT_EQ(pair.oem, c.oem);
  }
}

}  // namespace
