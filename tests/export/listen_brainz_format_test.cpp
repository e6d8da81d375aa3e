/*
 * Compares the text ListenBrainzFormat writes for plays with expected lines, one JSON object and
 * an LF for each play. Listen builds an expected line from parts that are already JSON, and
 * Exported gives the actual one. A play made by PlayOf has only its stored title, from which
 * artist and track are split; one made by ListenOf brings its own texts, which are written without
 * splitting.
 */
#include "export/listen_brainz_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/export/exported.h"

namespace {

// `release` is what follows the track name, `info` what comes before the
// submission client in additional_info.
std::string Listen(const std::string& when, const std::string& artist, const std::string& track,
                   const std::string& release = "", const std::string& info = "") {
  // The arguments are pasted in unescaped, so callers supply the quotes and escapes. `release` has
  // to begin with a comma and `info` to end with one, which keeps the line valid JSON when either
  // is empty.
  return "{\"listened_at\": " + when + ", \"track_metadata\": {\"artist_name\": " + artist +
         ", \"track_name\": " + track + release + ", \"additional_info\": {" + info +
         "\"submission_client\": \"plog\", \"submission_client_version\": \"1.0\"}}}\n";
}

// No plays give neither an enclosing array nor a lone LF.
TEST(ListenBrainzFormatTest, NoPlaysIsNoBytes) { EXPECT_EQ(Exported<ListenBrainzFormat>({}), ""); }

TEST(ListenBrainzFormatTest, OneListenALineInLogOrder) {
  // The split is at the first " - ", so "A - B - C" gives "A" and "B - C". With nothing after the
  // separator, as in "Solo - ", the whole text stays the track and the artist is "[unknown]".
  EXPECT_EQ(Exported<ListenBrainzFormat>({PlayOf("Daft Punk - One More Time", 0, 1797905398),
                                          PlayOf("No dash here", 0, 1797905640),
                                          PlayOf("Solo - ", 0, 1797905700),
                                          PlayOf("A - B - C", 0, 1797905800)}),
            Listen("1797905398", "\"Daft Punk\"", "\"One More Time\"") +
                Listen("1797905640", "\"[unknown]\"", "\"No dash here\"") +
                Listen("1797905700", "\"[unknown]\"", "\"Solo - \"") +
                Listen("1797905800", "\"A\"", "\"B - C\""));
}

// Every string is ASCII: the inside of a JSON string for each title.
TEST(ListenBrainzFormatTest, StringsAreEscapedToAscii) {
  struct Case {
    const char* name;
    int code_page;
    // Bytes in `code_page`, not UTF-8 unless the page is 65001.
    std::string stored;
    std::string json;  // the track name as written
  };
  // A character beyond U+FFFF takes two escapes: F0 9F 8E B5 is U+1F3B5, less 0x10000 is 0xF3B5,
  // whose upper bits 0x3C give d83c and lower ten 0x3B5 give dfb5. The case with NUL passes its
  // length of 4, or the string would end at the NUL. A lead byte without its continuation becomes
  // U+FFFD and the "(" after it is kept.
  const Case kCases[] = {
      {"quote, backslash and a slash", 437, "\"a\\b/\"", "\"\\\"a\\\\b/\\\"\""},
      {"the short escapes", 437, "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {"other controls, NUL and DEL", 437, std::string("\x01\x1F\0\x7F", 4),
       "\"\\u0001\\u001f\\u0000\\u007f\""},
      {"OEM bytes", 437, "Caf\x82 \xB0", "\"Caf\\u00e9 \\u2591\""},
      {"Cyrillic", 866, "\x8A\xA8\xAD\xAE", "\"\\u041a\\u0438\\u043d\\u043e\""},
      {"a line separator", 65001, "\xE2\x80\xA8", "\"\\u2028\""},
      {"outside the BMP, a surrogate pair", 65001, "\xF0\x9F\x8E\xB5", "\"\\ud83c\\udfb5\""},
      {"the last code point", 65001, "\xF4\x8F\xBF\xBF", "\"\\udbff\\udfff\""},
      {"no UTF-8", 65001, "\xC3(", "\"\\ufffd(\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exported<ListenBrainzFormat>({PlayOf(c.stored, 0, 1780308000)}, c.code_page),
              Listen("1780308000", "\"[unknown]\"", c.json));
  }
  // Both halves of a split title are escaped. A lone tab after the separator counts as a track
  // name, unlike the nothing after "Solo - ".
  EXPECT_EQ(Exported<ListenBrainzFormat>({PlayOf("\"A\" \x82 - \t", 0, 1780308000)}),
            Listen("1780308000", "\"\\\"A\\\" \\u00e9\"", "\"\\t\""));
}

// What else is known of a listen goes with it: the album as the release, the
// player and the track's length in additional_info.
TEST(ListenBrainzFormatTest, AListenCarriesWhatIsKnown) {
  struct Case {
    const char* name;
    Play play;
    std::string listen;
  };
  // Cases that give "D" and "T" over this record show that a listen's own texts win over the
  // stored title.
  const Play kRecord = PlayOf("Daft Punk - One More Time", 0, 1797905398);
  // Unknown fields are left out, not written empty: no release_name without an album, no
  // media_player without a player, and no duration_ms for a length of 0 or -1. The 300000 beside
  // the length of 320357 appears nowhere in the line. An empty artist becomes "[unknown]" and
  // "Intro - Part 1" is not split, as the track is already known.
  const Case kCases[] = {
      {"everything known",
       ListenOf(kRecord, "Daft Punk", "One More Time", "Discovery", 320357, 300000, "mpv"),
       Listen("1797905398", "\"Daft Punk\"", "\"One More Time\"",
              ", \"release_name\": \"Discovery\"",
              "\"media_player\": \"mpv\", \"duration_ms\": 320357, ")},
      {"nothing but the texts", ListenOf(kRecord, "Daft Punk", "One More Time"),
       Listen("1797905398", "\"Daft Punk\"", "\"One More Time\"")},
      {"the length alone", ListenOf(kRecord, "D", "T", "", 1),
       Listen("1797905398", "\"D\"", "\"T\"", "", "\"duration_ms\": 1, ")},
      {"a stream's length of 0, the player", ListenOf(kRecord, "D", "T", "", 0, 5000, "vlc"),
       Listen("1797905398", "\"D\"", "\"T\"", "", "\"media_player\": \"vlc\", ")},
      {"an unknown artist, a dash in the title",
       ListenOf(PlayOf("Intro - Part 1", 0, 1797905398), "", "Intro - Part 1"),
       Listen("1797905398", "\"[unknown]\"", "\"Intro - Part 1\"")},
      {"Japanese, stored as the page could",
       ListenOf(PlayOf("?????? - ??", 0, 1797905398),
                "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB",
                "\xE5\x88\x9D\xE6\x81\x8B", "\xE5\x88\x9D\xE6\x81\x8B \xF0\x9F\x8E\xB5"),
       Listen("1797905398", "\"\\u5b87\\u591a\\u7530\\u30d2\\u30ab\\u30eb\"", "\"\\u521d\\u604b\"",
              ", \"release_name\": \"\\u521d\\u604b \\ud83c\\udfb5\"")},
      {"quotes, commas, a tab and line ends in the album and the player",
       ListenOf(kRecord, "D", "T", "\"Live\", 1997\tA\r\nB\\", -1, -1, "a \"b\"\n"),
       Listen("1797905398", "\"D\"", "\"T\"",
              ", \"release_name\": \"\\\"Live\\\", 1997\\tA\\r\\nB\\\\\"",
              "\"media_player\": \"a \\\"b\\\"\\n\", ")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // No code page is passed, yet the Japanese texts come out whole, since a listen's own texts
    // are UTF-8 whatever the page of the stored title.
    EXPECT_EQ(Exported<ListenBrainzFormat>({c.play}), c.listen);
  }
}

}  // namespace
