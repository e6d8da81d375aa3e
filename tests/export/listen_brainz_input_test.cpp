/*
 * Reads single listens in ListenBrainz's JSON form into a ListenPlay and checks which texts are
 * refused. ParseListenBrainzListen needs a valid time and a track name that is not empty; optional
 * fields of the wrong type are treated as absent and do not make the listen damaged. HoldsAListen
 * asks less: a whole object with a listened_at, whatever its value.
 */
#include "export/listen_brainz_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Listen(const ListenPlay& play) {
  // One string for the whole play: a text that was not given leaves its place between the bars
  // empty, and an unknown length shows as -1.
  return std::to_string(play.utc_time) + "|" + play.artist + "|" + play.title + "|" + play.album +
         "|" + std::to_string(play.length_ms) + "|" + play.player;
}

TEST(ListenBrainzInputTest, ReadsTheFieldsOfAListenAndIgnoresTheRest) {
  struct Case {
    const char* json;
    const char* listen;  // null: damaged
  };
  // `duration` is in seconds and used when duration_ms is missing or no number: 245 gives 245000,
  // and "long" beside 2 gives 2000. The time may be a string of digits or 7.0, but not negative,
  // "17a" or too large. An artist of "[unknown]" reads as empty. Half a surrogate pair gives three
  // U+FFFD, while a raw byte that is no UTF-8 makes the listen damaged.
  const Case kCases[] = {
      {R"({"listened_at": 1797908998, "recording_msid": "x", "track_metadata": {)"
       R"("artist_name": "Daft Punk", "track_name": "One More Time", "release_name": "Discovery",)"
       R"( "additional_info": {"duration_ms": 320357, "media_player": "mpv", "tags": [1, {}]},)"
       R"( "mbid_mapping": {"artists": [{"name": "x"}]}}, "user_name": "u"})",
       "1797908998|Daft Punk|One More Time|Discovery|320357|mpv"},
      // What plogx itself writes, with escapes and a character outside the BMP.
      {R"({"listened_at": 5, "track_metadata": {"artist_name": "Caf\u00e9 \"Q\"", )"
       R"("track_name": "\ud83c\udfb5\tx", "additional_info": {"submission_client": "plog"}}})",
       "5|Caf\xC3\xA9 \"Q\"|\xF0\x9F\x8E\xB5\tx||-1|"},
      {R"({"listened_at": "1797908998", "track_metadata": {"artist_name": "[unknown]", )"
       R"("track_name": "T", "additional_info": {"duration": 245}}})",
       "1797908998||T||245000|"},
      {R"({"listened_at": 7.0, "track_metadata": {"track_name": "T", "release_name": 3, )"
       R"("additional_info": {"duration_ms": "long", "duration": 2, "media_player": 1}}})",
       "7||T||2000|"},
      {R"({"listened_at": 1, "track_metadata": {"track_name": "\udfb5!"}})",
       "1||\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!||-1|"},  // half a surrogate pair
      {"\xEF\xBB\xBF{\"listened_at\": 1, \"track_metadata\": {\"track_name\": \"T\"}}",
       "1||T||-1|"},
      {R"({"listened_at": 253402300800, "track_metadata": {"track_name": "T"}})", nullptr},
      {R"({"listened_at": -1, "track_metadata": {"track_name": "T"}})", nullptr},
      {R"({"listened_at": "17a", "track_metadata": {"track_name": "T"}})", nullptr},
      {R"({"track_metadata": {"track_name": "T"}})", nullptr},
      {R"({"listened_at": 1, "track_metadata": {"artist_name": "A"}})", nullptr},
      {R"({"listened_at": 1, "track_metadata": {"track_name": ""}})", nullptr},
      {R"({"listened_at": 1, "track_metadata": "T"})", nullptr},
      {R"({"listened_at": 1, "track_metadata": {"track_name": "T"}} x)", nullptr},
      {"{\"listened_at\": 1, \"track_metadata\": {\"track_name\": \"\xE9\"}}", nullptr},
      {R"([{"listened_at": 1, "track_metadata": {"track_name": "T"}}])", nullptr},
      {"", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.json);
    ListenPlay play;
    bool read = ParseListenBrainzListen(c.json, &play);
    // Has to stop the test on a mismatch: the comparison below would otherwise be handed a null
    // `listen`.
    ASSERT_EQ(read, c.listen != nullptr);
    if (!read) continue;
    EXPECT_EQ(Listen(play), c.listen);
    EXPECT_TRUE(play.text_known);
    // The time played stays unknown in each case, even where the track's length was given.
    EXPECT_EQ(play.played_ms, -1);
  }
}

TEST(ListenBrainzInputTest, AListenIsAnObjectWithAListenedAt) {
  EXPECT_TRUE(HoldsAListen(R"({"listened_at": null})"));
  EXPECT_TRUE(HoldsAListen(" {\"x\": [], \"listened_at\": 1} "));
  // The header line of plog's own listen log is an object too, but has no listened_at. The two
  // below fail for other reasons: an object that is not closed, and an array that merely contains
  // the name.
  EXPECT_FALSE(HoldsAListen(R"({"format":"plog listen log","version":1,"crc":"a593e634"})"));
  EXPECT_FALSE(HoldsAListen(R"({"listened_at": 1)"));
  EXPECT_FALSE(HoldsAListen(R"(["listened_at"])"));
}

}  // namespace
