/*
 * Pins the listen log's line format from both sides: events are encoded and compared with exact
 * bytes, and lines written out by hand are decoded and compared field by field. Encoded lines end
 * in an LF, which has to come off before decoding. Fixed lines carry checksums computed elsewhere,
 * so encoder and decoder cannot agree on a shared mistake; lines generated in a loop are sealed
 * here with Crc32. Several tests decode each line both into an event and into a view, and the last
 * one covers the short reading of a line's head.
 */
#include "common/listen_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "common/crc32.h"

namespace {

// The line without its LF, which DecodeListenLine takes.
std::string_view Unended(const std::string& line) {
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  // The result points into `line`, so the string has to outlive it; callers pass a named string.
  return std::string_view(line).substr(0, line.size() - 1);
}

// A begin with its texts, position and length all known; tests change single fields of it. The
// split flag and the played time keep their defaults.
ListenEvent MprisBegin() {
  ListenEvent event;
  event.kind = ListenEventKind::Begin;
  event.id = 1798257600123;
  event.time = {1798257600123, 60};
  // Zero is a known position and is written as "position_ms":0, whereas an unknown one leaves the
  // member out.
  event.position_ms = 0;
  event.player_key = "org.mpris.MediaPlayer2.mpv";
  event.player = "mpv";
  event.source = "mpris";
  event.artist = "Daft Punk";
  event.title = "One More Time";
  event.album = "Discovery";
  event.track_id = "/io/mpv/playlist/0";
  event.length_ms = 320357;
  event.shown = "Daft Punk - One More Time";
  event.stored = "Daft Punk - One More Time";
  return event;
}

// Builds an event that follows MprisBegin: it shares that id and leaves the texts at their
// defaults. A position of -1 means unknown.
ListenEvent Later(ListenEventKind kind, int64_t utc_ms, int64_t played_ms, int64_t position_ms) {
  ListenEvent event;
  event.kind = kind;
  event.id = 1798257600123;
  event.time = {utc_ms, 60};
  event.played_ms = played_ms;
  event.position_ms = position_ms;
  return event;
}

// Uses EXPECT rather than ASSERT, so one run reports every field that differs. A field added to
// ListenEvent goes unchecked until it is compared here and copied in DecodeIntoView.
void ExpectSame(const ListenEvent& decoded, const ListenEvent& event) {
  EXPECT_EQ(decoded.kind, event.kind);
  EXPECT_EQ(decoded.id, event.id);
  EXPECT_EQ(decoded.time.utc_ms, event.time.utc_ms);
  EXPECT_EQ(decoded.time.offset_minutes, event.time.offset_minutes);
  EXPECT_EQ(decoded.played_ms, event.played_ms);
  EXPECT_EQ(decoded.position_ms, event.position_ms);
  EXPECT_EQ(decoded.player_key, event.player_key);
  EXPECT_EQ(decoded.player, event.player);
  EXPECT_EQ(decoded.source, event.source);
  EXPECT_EQ(decoded.artist, event.artist);
  EXPECT_EQ(decoded.title, event.title);
  EXPECT_EQ(decoded.album, event.album);
  EXPECT_EQ(decoded.split, event.split);
  EXPECT_EQ(decoded.track_id, event.track_id);
  EXPECT_EQ(decoded.length_ms, event.length_ms);
  EXPECT_EQ(decoded.shown, event.shown);
  EXPECT_EQ(decoded.stored, event.stored);
}

// A line decoded into a view of its texts, as its own event.
ListenLine DecodeIntoView(std::string_view line, ListenEvent* event) {
  ListenEventView view;
  // A stale title shows that decoding resets the view: a pause has no title, so this text would
  // turn up in the comparison if it stayed.
  view.title = "left from before";
  const ListenLine kind = DecodeListenLine(line, &view);
  // Copied field by field while the line and the view both still exist, so the event can be
  // compared after the view is gone.
  event->kind = view.kind;
  event->id = view.id;
  event->time = view.time;
  event->played_ms = view.played_ms;
  event->position_ms = view.position_ms;
  event->player_key = view.player_key;
  event->player = view.player;
  event->source = view.source;
  event->artist = view.artist;
  event->title = view.title;
  event->album = view.album;
  event->split = view.split;
  event->track_id = view.track_id;
  event->length_ms = view.length_ms;
  event->shown = view.shown;
  event->stored = view.stored;
  return kind;
}

// Each kind as its bytes (the CRCs are Python's zlib.crc32 of the bytes
// before ,"crc"), and back.
TEST(ListenLineTest, EncodesEachKindAsItsLineAndBack) {
  ListenEvent window;
  window.kind = ListenEventKind::Begin;
  window.id = 1798257900000;
  // Minutes east of UTC: -330 is -(5 * 60 + 30), written as "-05:30".
  window.time = {1798257900000, -330};
  window.player_key = "winamp.exe";
  window.player = "winamp.exe";
  window.source = "wine";
  window.artist = "Miles Davis";
  window.title = "So What";
  window.split = true;
  window.shown = "2. Miles Davis - So What - Winamp";
  // Not valid UTF-8, yet it has to survive: the stored bytes are written as hex, here 43 61 66 82.
  window.stored = "Caf\x82";
  // A later kind carries none of a begin's fields.
  ListenEvent pause = Later(ListenEventKind::Pause, 1798257780000, 179877, 180000);
  ListenEvent pause_with_texts = pause;
  pause_with_texts.title = "One More Time";
  pause_with_texts.length_ms = 320357;
  // One millisecond before the epoch has to round down to the day before, giving
  // 1969-12-31T23:59:59.999Z; a division that truncates toward zero would land on the wrong day.
  ListenEvent stop = Later(ListenEventKind::Stop, -1, 60000, 60000);
  // An id of 0 is still written, unlike an unknown position.
  stop.id = 0;
  stop.time.offset_minutes = 14 * 60;

  struct Case {
    const char* name;
    ListenEvent event;
    // What reading the line gives back. It differs from `event` only for the pause, whose title
    // and length the encoder drops.
    ListenEvent decoded;
    const char* line;
  };
  const Case kCases[] = {
      {"begin over MPRIS", MprisBegin(), MprisBegin(),
       R"({"event":"begin","id":1798257600123,"time":"2026-12-26T04:00:00.123Z","offset":"+01:00","played_ms":0,"position_ms":0,"player_key":"org.mpris.MediaPlayer2.mpv","player":"mpv","source":"mpris","artist":"Daft Punk","title":"One More Time","album":"Discovery","track_id":"/io/mpv/playlist/0","length_ms":320357,"shown":"Daft Punk - One More Time","stored":"446166742050756e6b202d204f6e65204d6f72652054696d65","crc":"e7527f33"})"},
      {"begin from a window, what is not known left out", window, window,
       R"({"event":"begin","id":1798257900000,"time":"2026-12-26T04:05:00.000Z","offset":"-05:30","played_ms":0,"player_key":"winamp.exe","player":"winamp.exe","source":"wine","artist":"Miles Davis","title":"So What","split":true,"shown":"2. Miles Davis - So What - Winamp","stored":"43616682","crc":"a7c5b781"})"},
      {"pause", pause_with_texts, pause,
       R"({"event":"pause","id":1798257600123,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":179877,"position_ms":180000,"crc":"59d00ed4"})"},
      {"resume", Later(ListenEventKind::Resume, 1798257900000, 179877, 180000),
       Later(ListenEventKind::Resume, 1798257900000, 179877, 180000),
       R"({"event":"resume","id":1798257600123,"time":"2026-12-26T04:05:00.000Z","offset":"+01:00","played_ms":179877,"position_ms":180000,"crc":"4c349d85"})"},
      {"end, at no known position", Later(ListenEventKind::End, 1798257900000, 320357, -1),
       Later(ListenEventKind::End, 1798257900000, 320357, -1),
       R"({"event":"end","id":1798257600123,"time":"2026-12-26T04:05:00.000Z","offset":"+01:00","played_ms":320357,"crc":"57bfbb22"})"},
      {"stop, a millisecond before 1970", stop, stop,
       R"({"event":"stop","id":0,"time":"1969-12-31T23:59:59.999Z","offset":"+14:00","played_ms":60000,"position_ms":60000,"crc":"887057fb"})"},
  };
  // The encoder has to replace the buffer's content, not append to it; the loop reuses the same
  // string for each case.
  std::string line = "what the buffer held before";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EncodeListenEvent(c.event, &line);
    // The expected lines are kept without their LF, which the encoder adds.
    EXPECT_EQ(line, std::string(c.line) + "\n");
    ListenEvent decoded, viewed;
    ASSERT_EQ(DecodeListenLine(Unended(line), &decoded), ListenLine::Event);
    ExpectSame(decoded, c.decoded);
    ASSERT_EQ(DecodeIntoView(Unended(line), &viewed), ListenLine::Event);
    ExpectSame(viewed, c.decoded);
  }
}

TEST(ListenLineTest, EncodesTheHeader) {
  std::string line;
  EncodeListenHeader(&line);
  EXPECT_EQ(line, "{\"format\":\"plog listen log\",\"version\":1,\"crc\":\"a593e634\"}\n");
  // The call needs somewhere to put an event, but a header fills in nothing that is checked here.
  ListenEvent unused;
  EXPECT_EQ(DecodeListenLine(Unended(line), &unused), ListenLine::Header);
}

// Every text comes back byte for byte, JSON's escapes where they are needed
// and UTF-8 as it is elsewhere.
TEST(ListenLineTest, KeepsEveryTextByteForByte) {
  // All 256 byte values, NUL included. Only the stored text can carry them, since the other texts
  // have to be UTF-8.
  std::string every_byte;
  for (int value = 0; value < 256; ++value) every_byte.push_back(static_cast<char>(value));
  struct Case {
    const char* name;
    std::string text;
    std::string written;  // as the title appears in the line
  };
  const Case kCases[] = {
      {"control characters", std::string("a\x01\t\n\r\x1f\x7f", 7) + std::string(1, '\0'),
       R"("a\u0001\t\n\r\u001F)"
       "\x7f"
       R"(\u0000")"},
      {"quotes and backslashes", R"(say "hi" \ o/)", R"("say \"hi\" \\ o/")"},
      {"emoji outside the BMP", "\xF0\x9F\x8E\xB5 Song", "\"\xF0\x9F\x8E\xB5 Song\""},
      {"Cyrillic", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", "\"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\""},
      {"Japanese", "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB",
       "\"\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ListenEvent event = MprisBegin();
    event.title = c.text;
    event.artist = c.text;
    event.shown = c.text;
    std::string line;
    EncodeListenEvent(event, &line);
    // The comma belongs to the match: the album follows the title, so this proves that the text
    // ends where it should.
    EXPECT_NE(line.find("\"title\":" + c.written + ","), std::string::npos) << line;
    // The only LF is the last byte. A raw LF inside a text would split one event into two lines
    // for a reader that cuts the log at LFs.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    ListenEvent decoded;
    ASSERT_EQ(DecodeListenLine(Unended(line), &decoded), ListenLine::Event);
    ExpectSame(decoded, event);
  }
  ListenEvent event = MprisBegin();
  event.stored = every_byte;
  std::string line;
  EncodeListenEvent(event, &line);
  ListenEvent decoded;
  ASSERT_EQ(DecodeListenLine(Unended(line), &decoded), ListenLine::Event);
  EXPECT_EQ(decoded.stored, every_byte);
}

// A player's invalid UTF-8 is never written: each byte that starts no
// character becomes U+FFFD.
TEST(ListenLineTest, ReplacesInvalidUtf8) {
  // U+FFFD in UTF-8, three bytes long, so a text may grow to three times its size when it is
  // repaired.
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  // Replacement goes byte by byte, not sequence by sequence: the surrogate ED A0 80 becomes three
  // marks and the cut-off E3 81 becomes two. F4 8F BF BF is U+10FFFF, still a character and kept,
  // while F4 90 80 80 lies just past it.
  const Case kCases[] = {
      {"a byte of another code page", "Caf\xE9!", "Caf" + r + "!"},
      {"a stray continuation byte", "a\x80z", "a" + r + "z"},
      {"an overlong slash", "\xC0\xAF", r + r},
      {"a surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"a character cut off at the end", "ab\xE3\x81", "ab" + r + r},
      {"the highest character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ListenEvent event = MprisBegin();
    event.album = c.text;
    std::string line;
    EncodeListenEvent(event, &line);
    ListenEvent decoded;
    ASSERT_EQ(DecodeListenLine(Unended(line), &decoded), ListenLine::Event);
    EXPECT_EQ(decoded.album, c.kept);
  }
}

TEST(ListenLineTest, CutsALongTextOnACharacterBoundary) {
  const std::string e_acute = "\xC3\xA9", note = "\xF0\x9F\x8E\xB5";
  std::string notes;
  // 300 notes of four bytes are 1200 bytes; the bound keeps 1024 of them, which is 256 whole
  // notes.
  for (int i = 0; i < 300; ++i) notes += note;
  struct Case {
    const char* name;
    std::string text;
    // How many bytes of `text`, counted from its start, come back.
    size_t kept;
  };
  // The bound is in bytes: 1022 + 2 fits exactly, while 1023 + 2 would be 1025, so the whole last
  // character goes. It applies to the repaired text: the lone FF grows to three bytes, 1022 + 3
  // passes 1024, and the mark is dropped whole.
  const Case kCases[] = {
      {"exactly the bound", std::string(1022, 'a') + e_acute, 1024},
      {"a character across the bound", std::string(1023, 'a') + e_acute, 1023},
      {"four-byte characters", notes, 1024},
      {"a replacement across the bound", std::string(1022, 'a') + "\xFF", 1022},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ListenEvent event = MprisBegin();
    event.title = c.text;
    std::string line;
    EncodeListenEvent(event, &line);
    ListenEvent decoded;
    ASSERT_EQ(DecodeListenLine(Unended(line), &decoded), ListenLine::Event);
    EXPECT_EQ(decoded.title, c.text.substr(0, c.kept));
  }
}

// Every text at its bound, every byte of it escaped, still makes a line a
// reader takes.
TEST(ListenLineTest, TheLongestLineFitsTheBound) {
  const std::string text(kListenTextBytes + 10, '\x01');
  ListenEvent event = MprisBegin();
  event.player_key = event.player = event.source = event.artist = event.title = event.album =
      event.track_id = event.shown = text;
  event.stored = text;
  std::string line;
  EncodeListenEvent(event, &line);
  // Eight texts at six bytes per character have to be there in full, or the upper bound below
  // would prove little. The stored text comes on top, at two digits a byte.
  EXPECT_GT(line.size(), 8 * 6 * kListenTextBytes);
  // A change to the text bound or to the number of texts has to keep this true, or the writer
  // makes lines longer than the declared limit.
  EXPECT_LE(line.size(), kLongestListenLine);
  ListenEvent decoded;
  ASSERT_EQ(DecodeListenLine(Unended(line), &decoded), ListenLine::Event);
  EXPECT_EQ(decoded.shown, text.substr(0, kListenTextBytes));
}

// Lines as another writer, a later version or damage leave them (the CRCs are
// Python's zlib.crc32 of the bytes before ,"crc").
TEST(ListenLineTest, TellsDamagedAndUnknownLines) {
  const std::string good =
      R"({"event":"pause","id":1798257600123,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":180000,"crc":"22187a56"})";
  std::string flipped = good;
  // Byte 40 is the last letter of the key "time", which turns from e into d. The line is still
  // well-formed JSON, but its bytes no longer match the checksum.
  flipped[40] ^= 0x01;
  std::string wrong_crc = good;
  // The line ends in a digit, a quote and a brace, so the third byte from the end is the
  // checksum's last digit.
  wrong_crc[wrong_crc.size() - 3] = '0';
  struct Case {
    const char* name;
    std::string line;
    ListenLine kind;
  };
  // Most of the rejected lines carry a matching checksum, so it is their content that has to be
  // refused. Damaged means a line that cannot be relied on; Other is an empty line or an intact
  // one of an unknown kind. A bad text counts as damage even in a member that the kind does not
  // use, as the titles of the end lines show. A header is known as one whatever its version.
  const Case kCases[] = {
      {"a whole line", good, ListenLine::Event},
      {"a flipped bit", flipped, ListenLine::Damaged},
      {"a wrong checksum", wrong_crc, ListenLine::Damaged},
      {"cut short", good.substr(0, 60), ListenLine::Damaged},
      {"with a CR", good + "\r", ListenLine::Damaged},
      {"no checksum", R"({"event":"pause","id":1})", ListenLine::Damaged},
      {"not JSON", R"(not json,"crc":"c68ccb66"})", ListenLine::Damaged},
      {"no JSON object", R"(["event","pause"],"crc":"568f7a4b"})", ListenLine::Damaged},
      {"text after the object",
       R"({"event":"pause","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0},"crc":"2fcc508f"})",
       ListenLine::Damaged},
      {"no played time",
       R"({"event":"pause","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","crc":"524cbc6e"})",
       ListenLine::Damaged},
      {"a begin without its player",
       R"({"event":"begin","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"crc":"585b7eb7"})",
       ListenLine::Damaged},
      {"an id in quotes",
       R"({"event":"pause","id":"1","time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"crc":"9940552f"})",
       ListenLine::Damaged},
      {"a day February 2026 lacks",
       R"({"event":"pause","id":1,"time":"2026-02-29T04:03:00.000Z","offset":"+01:00","played_ms":0,"crc":"436162df"})",
       ListenLine::Damaged},
      {"February 29 of a century not leap",
       R"({"event":"pause","id":1,"time":"1900-02-29T04:03:00.000Z","offset":"+01:00","played_ms":0,"crc":"da790a88"})",
       ListenLine::Damaged},
      {"April 31",
       R"({"event":"pause","id":1,"time":"2026-04-31T04:03:00.000Z","offset":"+01:00","played_ms":0,"crc":"2bd20ec4"})",
       ListenLine::Damaged},
      {"February 29 of a leap century",
       R"({"event":"pause","id":1,"time":"2000-02-29T04:03:00.000Z","offset":"+01:00","played_ms":0,"crc":"02bbf14b"})",
       ListenLine::Event},
      {"a time in another form",
       R"({"event":"pause","id":1,"time":"2026-12-26 04:03:00.000Z","offset":"+01:00","played_ms":0,"crc":"352b0cd9"})",
       ListenLine::Damaged},
      {"an offset of 24 hours",
       R"({"event":"pause","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+24:00","played_ms":0,"crc":"58028351"})",
       ListenLine::Damaged},
      {"a fraction of a millisecond",
       R"({"event":"pause","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0.5,"crc":"680f77d8"})",
       ListenLine::Damaged},
      {"half a stored byte",
       R"({"event":"begin","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","stored":"4","crc":"630b185e"})",
       ListenLine::Damaged},
      {"a split that is no flag",
       R"({"event":"begin","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","split":"yes","crc":"04a440dd"})",
       ListenLine::Damaged},
      {"half a surrogate pair",
       R"({"event":"end","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"title":"\ud800","crc":"f5e473c5"})",
       ListenLine::Damaged},
      {"raw invalid UTF-8",
       "{\"event\":\"end\",\"id\":1,\"time\":\"2026-12-26T04:03:00.000Z\",\"offset\":\"+01:00\","
       "\"played_ms\":0,\"title\":\"\xFF\",\"crc\":\"1107e4cc\"}",
       ListenLine::Damaged},
      {"an empty line", "", ListenLine::Other},
      {"a kind of a later writer",
       R"({"event":"skip","id":1,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"crc":"293febcc"})",
       ListenLine::Other},
      {"a later version's header",
       R"({"format":"plog listen log","version":2,"writer":"plogd 3.0","crc":"d66b5f8f"})",
       ListenLine::Header},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ListenEvent event;
    // Only the verdict is checked; what the event holds after a line that is not an event is left
    // open.
    EXPECT_EQ(DecodeListenLine(c.line, &event), c.kind);
  }
}

TEST(ListenLineTest, ReadsLinesOfALaterWriter) {
  ListenEvent event;
  ASSERT_EQ(
      DecodeListenLine(
          R"({"mood":{"a":[1,{"b":null}]},"event":"resume","id":1798257600123,"time":"2024-02-29T23:59:59.999Z","offset":"-09:30","played_ms":5,"later":true,"crc":"49bbb4cb"})",
          &event),
      ListenLine::Event);
  // The last millisecond of a leap day. The line gives no position, so -1 is expected, and its
  // unknown members, nested ones included, are passed over.
  ListenEvent expected = Later(ListenEventKind::Resume, 1709251199999, 5, -1);
  // -(9 * 60 + 30): the sign applies to the minutes as well as to the hours.
  expected.time.offset_minutes = -570;
  ExpectSame(event, expected);

  // Values this writer never gives, read as well as they can be.
  ASSERT_EQ(
      DecodeListenLine(
          R"({"event":"begin","id":7,"time":"0000-01-01T00:00:00.000Z","offset":"+00:00","played_ms":0,"player_key":"k","title":"a\u0000b","position_ms":-1,"length_ms":-5,"stored":"FF00","crc":"8a27591c"})",
          &event),
      ListenLine::Event);
  // The first moment of year 0, the lowest year that four digits can write, counted in the
  // Gregorian calendar carried backwards.
  EXPECT_EQ(event.time.utc_ms, -62167219200000);
  // The length is given because the text holds a NUL, at which a plain literal would end.
  EXPECT_EQ(event.title, std::string("a\0b", 3));
  EXPECT_EQ(event.position_ms, -1);
  // The line says -5; a negative length is read as -1, unknown, and does not make the line
  // damaged.
  EXPECT_EQ(event.length_ms, -1);
  EXPECT_EQ(event.stored, std::string("\xFF\0", 2));
}

// One begin as other writers may write it: each form gives the same event.
TEST(ListenLineTest, ReadsEveryFormOfALineAlike) {
  struct Case {
    const char* name;
    std::string line;
  };
  const Case kCases[] = {
      {"blanks between tokens",
       R"({ "event" : "begin", "id":7,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","title":"Halo","stored":"48616c6f","crc":"f90af4dd"})"},
      {"members in another order",
       R"({"title":"Halo","stored":"48616c6f","player_key":"k","played_ms":0,"offset":"+01:00","time":"2026-12-26T04:03:00.000Z","id":7,"event":"begin","crc":"eded85de"})"},
      {"escapes in a text and a key",
       R"({"event":"begin","id":7,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","ti\u0074le":"Ha\u006co","stored":"48616c6f","crc":"52cf66f9"})"},
      {"a key given twice: the first counts",
       R"({"event":"begin","id":7,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","title":"Halo","title":"Other","stored":"48616c6f","stored":"00","crc":"d62fd0c5"})"},
      {"uppercase hex",
       R"({"event":"begin","id":7,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","title":"Halo","stored":"48616C6F","crc":"5d54e0a4"})"},
      {"an unknown member of every kind of value",
       R"({"event":"begin","id":7,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","x":null,"y":[1,2],"z":-1.5e3,"title":"Halo","w":"\"","stored":"48616c6f","crc":"ca79122e"})"},
      {"a count of 19 digits beside",
       R"({"event":"begin","id":7,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","n":1234567890123456789,"title":"Halo","stored":"48616c6f","crc":"4e775b00"})"},
  };
  // The kind is not set here, so the comparison holds only while a new ListenEvent is a Begin.
  ListenEvent expected;
  expected.id = 7;
  expected.time = {1798257780000, 60};
  expected.player_key = "k";
  expected.title = "Halo";
  // The bytes 48 61 6c 6f of the stored hex.
  expected.stored = "Halo";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ListenEvent event, viewed;
    // None of the lines has an album, so this has to be cleared by the decoder for the event to
    // match.
    event.album = "left from before";
    ASSERT_EQ(DecodeListenLine(c.line, &event), ListenLine::Event);
    ExpectSame(event, expected);
    ASSERT_EQ(DecodeIntoView(c.line, &viewed), ListenLine::Event);
    ExpectSame(viewed, expected);
  }
}

// `body`, a line's bytes before its checksum, sealed with it.
std::string Sealed(const std::string& body) {
  // Eight hex digits and the terminating NUL.
  char crc[9];
  // Padded with zeros to eight lowercase digits, as in a checksum such as 02bbf14b.
  std::snprintf(crc, sizeof(crc), "%08x", static_cast<unsigned>(Crc32(body)));
  // The body comes without its closing brace, which is added here after the checksum. The checksum
  // covers the body alone, not the crc member.
  return body + ",\"crc\":\"" + crc + "\"}";
}

// The stored title's digits are read several at a time: every digit's place
// takes both cases of every letter, and refuses each byte next to the
// digits' ranges, as the full reading does.
TEST(ListenLineTest, ReadsTheStoredTitlesDigitsAtEveryPlace) {
  // Ends inside the stored text's opening quote; each use adds the digits and the closing quote.
  const std::string head =
      R"({"event":"begin","id":7,"time":"2026-12-26T04:03:00.000Z","offset":"+01:00","played_ms":0,"player_key":"k","stored":")";
  // 22 digits: two groups of eight and a tail of six, so a changed digit falls into each group and
  // into the tail in turn. They give 11 bytes.
  const std::string digits = "0123456789abcdefABCDEF";  // two words of digits and a tail
  ListenEvent event;
  ASSERT_EQ(DecodeListenLine(Sealed(head + digits + "\""), &event), ListenLine::Event);
  // The last three bytes repeat the three before them: abcdef and ABCDEF read alike.
  EXPECT_EQ(event.stored, "\x01\x23\x45\x67\x89\xAB\xCD\xEF\xAB\xCD\xEF");
  for (size_t place = 0; place < digits.size(); ++place) {
    // The neighbours of the digit ranges: / and : around 0-9, @ and G around A-F, ` and g around
    // a-f. The blank and 0x7F lie further off.
    for (char other : std::string_view("/:@G`g \x7f")) {
      SCOPED_TRACE(testing::Message() << "'" << other << "' at " << place);
      std::string changed = digits;
      changed[place] = other;
      // Sealed anew after each change. With the old checksum every line would be damaged for that
      // reason alone, and the digits would never be tested.
      const std::string line = Sealed(head + changed + "\"");
      EXPECT_EQ(DecodeListenLine(line, &event), ListenLine::Damaged);
      // The same line goes through the full reading, so that the two ways cannot drift apart
      // unnoticed.
      EXPECT_EQ(DecodeListenLineInFull(line, &event), ListenLine::Damaged);
    }
  }
}

}  // namespace

namespace {

// A line's head is read from the writer's first members alone: a begin's
// kind, id and time, a later line's kind and id; any other first members
// give none, whatever the rest holds.
TEST(ListenLineTest, ReadsTheHeadOfAWritersLine) {
  std::string begin, pause;
  EncodeListenEvent(MprisBegin(), &begin);
  EncodeListenEvent(Later(ListenEventKind::Pause, 1798257660123, 60000, 60000), &pause);
  // Takes off the LF, since the cases below are lines as a reader gets them.
  begin.pop_back();
  pause.pop_back();
  struct Case {
    const char* name;
    std::string line;
    bool read;
    ListenEventKind kind;
    int64_t id;
    // Stays 0 for a later kind: the pause was written with a time of its own, but its head gives
    // none.
    int64_t utc_ms;
  };
  // The odd lines are spliced from whole ones: the search for the quote before ,"offset" plus one
  // keeps the time's closing quote, and skipping the five bytes of "id": leaves the digits to
  // follow a 0. The cut begin has no checksum and is still read, so a head says nothing about
  // whether its line is whole. A begin's time is checked against the calendar, and February 29 of
  // 2026 gives no head.
  const Case kCases[] = {
      {"a begin", begin, true, ListenEventKind::Begin, 1798257600123, 1798257600123},
      {"a pause: no time", pause, true, ListenEventKind::Pause, 1798257600123, 0},
      {"a begin cut after its time", begin.substr(0, begin.find("\",\"offset") + 1), true,
       ListenEventKind::Begin, 1798257600123, 1798257600123},
      {"a blank after the brace", "{ " + begin.substr(1), false, {}, 0, 0},
      {"another first member", "{\"id\":1," + begin.substr(1), false, {}, 0, 0},
      {"a kind this reader does not know",
       "{\"event\":\"skip\"" + pause.substr(pause.find(",\"id")),
       false,
       {},
       0,
       0},
      {"an id with a leading zero",
       "{\"event\":\"pause\",\"id\":0" + pause.substr(pause.find("\"id\":") + 5),
       false,
       {},
       0,
       0},
      {"a begin on a day its month lacks",
       "{\"event\":\"begin\",\"id\":1,\"time\":\"2026-02-29T00:00:00.000Z\"}",
       false,
       {},
       0,
       0},
      {"the header", "{\"format\":\"plog listen log\",\"version\":1}", false, {}, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ListenLineHead head;
    ASSERT_EQ(ReadListenLineHead(c.line, &head), c.read);
    // After a refusal the head's fields are not looked at, so callers have to go by the return
    // value.
    if (!c.read) continue;
    EXPECT_EQ(head.kind, c.kind);
    EXPECT_EQ(head.id, c.id);
    EXPECT_EQ(head.utc_ms, c.utc_ms);
  }
  // A line cut short lacks the end its checksum needs; a whole one has it.
  EXPECT_TRUE(EndsWithChecksum(begin));
  EXPECT_TRUE(EndsWithChecksum(pause));
  // Only the closing brace is missing, the smallest cut there is.
  EXPECT_FALSE(EndsWithChecksum(begin.substr(0, begin.size() - 1)));
  EXPECT_FALSE(EndsWithChecksum(begin.substr(0, 40)));
  // An empty line is shorter than any checksum and has to give false, not a read before its start.
  EXPECT_FALSE(EndsWithChecksum(""));
}

}  // namespace
