// The listen log's lines (docs/listen-log.md gives the bytes): one JSON object
// a line, its fields in a fixed order, ended by a CRC-32 of the line's bytes
// before `,"crc"` and an LF:
//
//   {"format":"plog listen log","version":1,"crc":"a593e634"}
//   {"event":"pause","id":1798254000123,"time":"2026-12-26T03:01:00.123Z",
//    "offset":"+01:00","played_ms":60000,"position_ms":60000,"crc":"17422ef7"}
//
// (the second one line in the file). The writer leaves out what is not known
// (-1, an empty text; a begin's player_key always stands), writes the fields
// of a begin only on a begin, keeps each text to valid UTF-8 of at most
// kListenTextBytes bytes, and gives the stored title as hex so that any byte
// survives. A reader takes lines of later writers too: it ignores fields and
// kinds of events it does not know.
#ifndef PLOG_COMMON_LISTEN_LINE_H_
#define PLOG_COMMON_LISTEN_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/listen_event.h"

// The most bytes of UTF-8 a text field keeps: a longer text is cut at the
// last whole character that fits.
constexpr size_t kListenTextBytes = 1024;
// The most bytes a line takes, its LF included: every text at its bound, each
// byte of it escaped, fits.
constexpr size_t kLongestListenLine = 65536;

// The header, the first line of every listen log, LF included, in `*line`.
void EncodeListenHeader(std::string* line);

// `event` as one line, LF included, in `*line` (whose storage is kept for the
// next one). Invalid UTF-8 in a text becomes U+FFFD; a time outside the years
// 0 to 9999 is taken as the nearest one inside, an offset beyond 23:59 as
// 23:59.
void EncodeListenEvent(const ListenEvent& event, std::string* line);

enum class ListenLine {
  Event,    // an event, decoded
  Header,   // the header line
  Other,    // an empty line, or an event of a kind this reader does not know
  Damaged,  // its checksum does not match, it is no JSON object, or it lacks
            // (or holds a wrong value in) a field that its kind needs
};

// Decodes one line, without its LF. Event fills `*event` wholly; any other
// outcome leaves it unspecified.
ListenLine DecodeListenLine(std::string_view line, ListenEvent* event);

// A listen event with its texts seen where its line holds them: valid while
// the line is and until the next decoding into it. The stored title's bytes,
// written in hex, are its own.
struct ListenEventView {
  ListenEventKind kind = ListenEventKind::Begin;
  int64_t id = 0;
  ListenTime time;
  int64_t played_ms = 0;
  int64_t position_ms = -1;
  std::string_view player_key;
  std::string_view player;
  std::string_view source;
  std::string_view artist;
  std::string_view title;
  std::string_view album;
  bool split = false;
  std::string_view track_id;
  int64_t length_ms = -1;
  std::string_view shown;
  std::string stored;
  // A line read in full (a later writer's escapes, say): the texts are views
  // of this event's.
  ListenEvent full;
};

// The same into a view of the line's texts, without copying them.
ListenLine DecodeListenLine(std::string_view line, ListenEventView* event);

// The same by a full JSON reading alone. DecodeListenLine reads the lines as
// this writer writes them by a faster way of its own and leaves every other
// line to this one; the two always agree (the fuzz target compares them).
ListenLine DecodeListenLineInFull(std::string_view line, ListenEvent* event);

// The kind, id and (for a begin; else 0) time of a line whose first members
// are "event", "id" and "time" as the writer writes them, without its
// checksum or the rest read: false for any other line. A line that decodes as
// an event has them too, for both readings take the first of a key.
struct ListenLineHead {
  ListenEventKind kind = ListenEventKind::Begin;
  int64_t id = 0;
  int64_t utc_ms = 0;
};
bool ReadListenLineHead(std::string_view line, ListenLineHead* head);

// Whether `line` (without its LF) ends as a line whose checksum may match
// does, with `,"crc":"` and eight more bytes and `"}`: a line that does not
// is damaged, whatever it holds before.
bool EndsWithChecksum(std::string_view line);

#endif  // PLOG_COMMON_LISTEN_LINE_H_
