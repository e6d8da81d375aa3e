// The reading of a player's Metadata from messages that sd-bus itself makes:
// the texts and the length of every type a player may give them, values of
// other types, texts too long, and where the message stands afterwards.
#include "recorder/mpris_metadata_posix.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "tests/support/detached_bus_posix.h"

namespace {

// Lengths that do not fit into an int64 are expected to be held at this value.
constexpr int64_t kMostMicroseconds = std::numeric_limits<int64_t>::max();

// Reads the variant that `append` appends as the value of a "Metadata" entry
// of an a{sv}, as a player's properties come, and checks that the message then
// stands at the entry after it.
MetadataRead Read(const std::function<int(sd_bus_message*)>& append, MprisMetadata* metadata) {
  // Declared before the message, so that the message is released first.
  DetachedBus bus;
  BusMessage message = bus.NewMessage();
  sd_bus_message* m = message.get();
  EXPECT_NE(m, nullptr);
  // An ASSERT cannot be used in a function that returns a value, hence the return by hand. The
  // check above has failed the test by then, even where the caller awaits NotMetadata.
  if (m == nullptr) return MetadataRead::NotMetadata;
  EXPECT_GE(sd_bus_message_open_container(m, 'a', "{sv}"), 0);
  EXPECT_GE(sd_bus_message_append(m, "{sv}", "Before", "s", "x"), 0);
  // The entry is opened by hand so that `append` can supply its value. It must append exactly one
  // variant, or the entry cannot be closed.
  EXPECT_GE(sd_bus_message_open_container(m, 'e', "sv"), 0);
  EXPECT_GE(sd_bus_message_append(m, "s", "Metadata"), 0);
  EXPECT_GE(append(m), 0);
  EXPECT_GE(sd_bus_message_close_container(m), 0);
  EXPECT_GE(sd_bus_message_append(m, "{sv}", "After", "s", "end"), 0);
  EXPECT_GE(sd_bus_message_close_container(m), 0);
  // sd-bus reads only from a sealed message, and nothing can be appended after that.
  EXPECT_TRUE(SealForReading(m));

  const char* key = nullptr;
  // Above 0 means that a container was entered; 0 would be the end of the data, which is no error
  // but would be wrong here.
  EXPECT_GT(sd_bus_message_enter_container(m, 'a', "{sv}"), 0);
  EXPECT_GE(sd_bus_message_skip(m, "{sv}"), 0);
  EXPECT_GT(sd_bus_message_enter_container(m, 'e', "sv"), 0);
  // With the key read, the message stands at the variant, where ReadMprisMetadata has to find it.
  EXPECT_GT(sd_bus_message_read_basic(m, 's', &key), 0);
  MetadataRead read = ReadMprisMetadata(m, metadata);
  // sd-bus refuses to leave a container that has values unread, so this fails if the reader stops
  // halfway, also after TooLong or NotMetadata.
  EXPECT_GE(sd_bus_message_exit_container(m), 0) << "the entry is left open";
  const char* after = nullptr;
  EXPECT_GT(sd_bus_message_read(m, "{sv}", &key, "s", &after), 0);
  EXPECT_STREQ(after, "end");
  return read;
}

// In the table an empty text or a length of -1 means that the player gave nothing usable for that
// field.
TEST(MprisMetadataTest, ReadsTheTrackOfEveryFormAPlayerGives) {
  // The first is too long by itself. The second is used twice in one array, where joining makes
  // 9000 + 2 + 9000 = 18002 characters.
  const std::string kLong(20000, 'x');
  const std::string kHalf(9000, 'y');
  struct Case {
    const char* name;
    std::function<int(sd_bus_message*)> append;
    MetadataRead read;
    const char* title;
    const char* artist;
    const char* album;
    const char* track_id;
    int64_t length_us;
  };
  const Case kCases[] = {
      {"every field",
       [](sd_bus_message* m) {
         // The number after the signature counts the entries. The arguments are variadic, so each
         // must have the exact width its type letter asks for; a plain int for "x" would be read
         // wrongly, hence int64_t{...}. The empty artist is left out of the joined text, which
         // gives "A, B".
         return sd_bus_message_append(m, "v", "a{sv}", 5, "xesam:title", "s", "T", "xesam:artist",
                                      "as", 3, "A", "", "B", "xesam:album", "s", "Al",
                                      "mpris:trackid", "o", "/org/track/1", "mpris:length", "x",
                                      int64_t{215000000});
       },
       MetadataRead::Read, "T", "A, B", "Al", "/org/track/1", 215000000},
      {"an artist as one string, a track id as a string",
       [](sd_bus_message* m) {
         return sd_bus_message_append(m, "v", "a{sv}", 2, "xesam:artist", "s", "Solo",
                                      "mpris:trackid", "s", "id-7");
       },
       MetadataRead::Read, "", "Solo", "", "id-7", -1},
      {"length as uint64",
       [](sd_bus_message* m) {
         return sd_bus_message_append(m, "v", "a{sv}", 1, "mpris:length", "t", uint64_t{5});
       },
       MetadataRead::Read, "", "", "", "", 5},
      {"length as int32",
       [](sd_bus_message* m) {
         return sd_bus_message_append(m, "v", "a{sv}", 1, "mpris:length", "i", int32_t{6});
       },
       MetadataRead::Read, "", "", "", "", 6},
      {"length as uint32",
       [](sd_bus_message* m) {
         // Above the largest int32, so a reader that took it as signed would see a negative
         // length.
         return sd_bus_message_append(m, "v", "a{sv}", 1, "mpris:length", "u",
                                      uint32_t{4000000000});
       },
       MetadataRead::Read, "", "", "", "", 4000000000},
      {"length as a double, cut to whole microseconds",
       [](sd_bus_message* m) {
         // The fraction is dropped, not rounded: .75 would round up to 1500001.
         return sd_bus_message_append(m, "v", "a{sv}", 1, "mpris:length", "d", 1500000.75);
       },
       MetadataRead::Read, "", "", "", "", 1500000},
      {"length past int64 as uint64",
       [](sd_bus_message* m) {
         return sd_bus_message_append(m, "v", "a{sv}", 1, "mpris:length", "t",
                                      std::numeric_limits<uint64_t>::max());
       },
       MetadataRead::Read, "", "", "", "", kMostMicroseconds},
      {"length past int64 as a double",
       [](sd_bus_message* m) {
         // Converting a double this large to int64_t is undefined in C++, so the limit has to be
         // applied before the conversion.
         return sd_bus_message_append(m, "v", "a{sv}", 1, "mpris:length", "d", 1e300);
       },
       MetadataRead::Read, "", "", "", "", kMostMicroseconds},
      {"length not above 0, of a small type, or as a string",
       [](sd_bus_message* m) {
         // Four entries, none of which counts. The int16 is above 0, but its type is not one that
         // is taken for a length.
         return sd_bus_message_append(m, "v", "a{sv}", 4, "mpris:length", "i", int32_t{-5},
                                      "mpris:length", "x", int64_t{0}, "mpris:length", "n",
                                      int16_t{7}, "mpris:length", "s", "215");
       },
       MetadataRead::Read, "", "", "", "", -1},
      {"the last length above 0 counts",
       [](sd_bus_message* m) {
         // A later length that is not above 0 does not clear an earlier good one, unlike a text,
         // which a later entry of another type empties.
         return sd_bus_message_append(m, "v", "a{sv}", 2, "mpris:length", "x", int64_t{9},
                                      "mpris:length", "x", int64_t{-1});
       },
       MetadataRead::Read, "", "", "", "", 9},
      {"texts of other types are empty, other keys skipped",
       [](sd_bus_message* m) {
         // The album is a string inside one more variant; it is not unpacked and counts as another
         // type.
         return sd_bus_message_append(m, "v", "a{sv}", 5, "xesam:title", "i", int32_t{3},
                                      "xesam:artist", "ai", 1, int32_t{4}, "xesam:album", "v", "s",
                                      "inner", "xesam:url", "s", "file:///a", "mpris:artUrl", "as",
                                      1, "x");
       },
       MetadataRead::Read, "", "", "", "", -1},
      {"of a text given twice the last counts, even of another type",
       [](sd_bus_message* m) {
         return sd_bus_message_append(m, "v", "a{sv}", 4, "xesam:title", "s", "First",
                                      "xesam:title", "s", "Second", "xesam:album", "s", "Gone",
                                      "xesam:album", "u", uint32_t{1});
       },
       MetadataRead::Read, "Second", "", "", "", -1},
      {"UTF-8 and control characters as they are",
       [](sd_bus_message* m) {
         // Nothing is replaced at this level; blanks for tabs and line ends come in the title that
         // MprisPlayer gives.
         return sd_bus_message_append(m, "v", "a{sv}", 1, "xesam:title", "s", "J\xC3\xB3ga\tx\n");
       },
       MetadataRead::Read, "J\xC3\xB3ga\tx\n", "", "", "", -1},
      {"a title too long",
       [&kLong](sd_bus_message* m) {
         // One text too long drops the whole track: the artist before it and the length after it
         // are not reported either.
         return sd_bus_message_append(m, "v", "a{sv}", 3, "xesam:artist", "s", "A", "xesam:title",
                                      "s", kLong.c_str(), "mpris:length", "x", int64_t{7});
       },
       MetadataRead::TooLong, "", "", "", "", -1},
      {"artists too long together, in the middle of the array",
       [&kHalf](sd_bus_message* m) {
         // "C" and the title are still ahead when the limit is passed, and the message must stand
         // after the entry all the same.
         return sd_bus_message_append(m, "v", "a{sv}", 2, "xesam:artist", "as", 3, kHalf.c_str(),
                                      kHalf.c_str(), "C", "xesam:title", "s", "T");
       },
       MetadataRead::TooLong, "", "", "", "", -1},
      {"no entry", [](sd_bus_message* m) { return sd_bus_message_append(m, "v", "a{sv}", 0); },
       MetadataRead::Read, "", "", "", "", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, so that a field the reader fails to reset shows up as "old" or 1.
    MprisMetadata metadata{"old", "old", "old", "old", 1};
    EXPECT_EQ(Read(c.append, &metadata), c.read);
    EXPECT_EQ(metadata.title, c.title);
    EXPECT_EQ(metadata.artist, c.artist);
    EXPECT_EQ(metadata.album, c.album);
    EXPECT_EQ(metadata.track_id, c.track_id);
    EXPECT_EQ(metadata.length_us, c.length_us);
  }
}

// Unlike TooLong, which empties the track, NotMetadata must not touch what was read before.
TEST(MprisMetadataTest, AVariantOfAnotherTypeLeavesTheTrackAsItWas) {
  struct Case {
    const char* name;
    std::function<int(sd_bus_message*)> append;
  };
  // Only an a{sv} directly in the variant counts: neither the near type a{ss} nor a right one
  // wrapped in a second variant is read, even though both hold a title.
  const Case kCases[] = {
      {"a string", [](sd_bus_message* m) { return sd_bus_message_append(m, "v", "s", "T"); }},
      {"an a{ss}",
       [](sd_bus_message* m) {
         return sd_bus_message_append(m, "v", "a{ss}", 1, "xesam:title", "T");
       }},
      {"a variant in the variant",
       [](sd_bus_message* m) {
         return sd_bus_message_append(m, "v", "v", "a{sv}", 1, "xesam:title", "s", "T");
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MprisMetadata metadata{"old", "artist", "album", "id", 1};
    EXPECT_EQ(Read(c.append, &metadata), MetadataRead::NotMetadata);
    EXPECT_EQ(metadata.title, "old");
    EXPECT_EQ(metadata.artist, "artist");
    EXPECT_EQ(metadata.length_us, 1);
  }
}

}  // namespace
