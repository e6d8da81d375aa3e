// The listen log's decoder and reader over any bytes, and the encoder over
// any text. The first byte chooses how many bytes each read of the reader
// gives (1 to 256); the rest is the log. Checks:
// - a line that decodes as an event encodes to a line that decodes to the
//   same line again, so what a reader takes survives being written;
// - the reader finds exactly the events and damaged lines of the log's whole
//   lines, and ends quietly before a last line without its LF;
// - the log's bytes as every text of a begin encode to one valid line that
//   decodes, each text valid UTF-8 of at most kListenTextBytes bytes, given
//   back as it was where it already was such a text;
// - the decoder's fast way for the lines this writer writes agrees with the
//   full JSON reading on every line, and on every line sealed with its right
//   checksum (a line's own checksum taken off first), so that what follows
//   the checksum is tried too, into an event and into a view of the line's
//   texts alike; and a head read from a line's first members
//   is that of the event the line gives.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/crc32.h"
#include "common/listen_line.h"
#include "common/listen_log.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/is_utf8.h"
#include "tests/support/memory_file_system.h"

namespace {

std::string_view Unended(const std::string& line) {
  FUZZ_CHECK(!line.empty() && line.back() == '\n');
  FUZZ_CHECK(line.find('\n') == line.size() - 1);
  return std::string_view(line).substr(0, line.size() - 1);
}

bool SameEvent(const ListenEvent& a, const ListenEvent& b) {
  return a.kind == b.kind && a.id == b.id && a.time.utc_ms == b.time.utc_ms &&
         a.time.offset_minutes == b.time.offset_minutes && a.played_ms == b.played_ms &&
         a.position_ms == b.position_ms && a.player_key == b.player_key && a.player == b.player &&
         a.source == b.source && a.artist == b.artist && a.title == b.title && a.album == b.album &&
         a.split == b.split && a.track_id == b.track_id && a.length_ms == b.length_ms &&
         a.shown == b.shown && a.stored == b.stored;
}

void CheckBothWays(std::string_view line) {
  ListenEvent fast, full;
  // Whatever each held before: the fast way fills an event it did not start.
  fast.title = "left from before";
  fast.split = true;
  const ListenLine kind = DecodeListenLine(line, &fast);
  FUZZ_CHECK(kind == DecodeListenLineInFull(line, &full));
  if (kind == ListenLine::Event) FUZZ_CHECK(SameEvent(fast, full));
  // The same line into a view of its texts.
  ListenEventView view;
  view.artist = "left from before";
  FUZZ_CHECK(DecodeListenLine(line, &view) == kind);
  if (kind == ListenLine::Event) {
    FUZZ_CHECK(
        view.kind == full.kind && view.id == full.id && view.time.utc_ms == full.time.utc_ms &&
        view.time.offset_minutes == full.time.offset_minutes && view.played_ms == full.played_ms &&
        view.position_ms == full.position_ms && view.player_key == full.player_key &&
        view.player == full.player && view.source == full.source && view.artist == full.artist &&
        view.title == full.title && view.album == full.album && view.split == full.split &&
        view.track_id == full.track_id && view.length_ms == full.length_ms &&
        view.shown == full.shown && view.stored == full.stored);
  }
  // A head read from the first members is the event's own.
  ListenLineHead head;
  if (kind == ListenLine::Event && ReadListenLineHead(line, &head)) {
    FUZZ_CHECK(head.kind == full.kind && head.id == full.id);
    FUZZ_CHECK(head.utc_ms == (full.kind == ListenEventKind::Begin ? full.time.utc_ms : 0));
  }
}

// `line` with its checksum made right: the bytes before a checksum's place
// (all of them where it has none) and the checksum of those.
std::string Sealed(std::string_view line) {
  constexpr std::string_view kKey = ",\"crc\":\"";
  const size_t tail = kKey.size() + 8 + 2;
  if (line.size() >= tail && line.substr(line.size() - tail, kKey.size()) == kKey) {
    line = line.substr(0, line.size() - tail);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string sealed(line);
  sealed += kKey;
  const uint32_t crc = Crc32(line);
  for (int shift = 28; shift >= 0; shift -= 4) sealed += kHex[(crc >> shift) & 0xF];
  sealed += "\"}";
  return sealed;
}

void CheckTexts(std::string_view bytes) {
  ListenEvent event;
  event.kind = ListenEventKind::Begin;
  event.player_key = event.player = event.source = event.artist = event.title = event.album =
      event.track_id = event.shown = std::string(bytes);
  event.stored = std::string(bytes.substr(0, kListenTextBytes));
  std::string line;
  EncodeListenEvent(event, &line);
  FUZZ_CHECK(line.size() <= kLongestListenLine);
  FUZZ_CHECK(IsUtf8(line));
  CheckBothWays(Unended(line));
  ListenEvent decoded;
  FUZZ_CHECK(DecodeListenLine(Unended(line), &decoded) == ListenLine::Event);
  for (const std::string* text : {&decoded.player, &decoded.title, &decoded.shown}) {
    FUZZ_CHECK(text->size() <= kListenTextBytes && IsUtf8(*text));
    if (bytes.size() <= kListenTextBytes && IsUtf8(bytes)) FUZZ_CHECK(*text == bytes);
  }
  FUZZ_CHECK(decoded.stored == event.stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t read_bytes = 1 + data[0];
  const std::string log(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The model: each whole line decoded on its own.
  int64_t events = 0, damaged = 0;
  size_t start = 0;
  for (size_t lf; (lf = log.find('\n', start)) != std::string::npos; start = lf + 1) {
    const std::string_view line = std::string_view(log).substr(start, lf - start);
    CheckBothWays(line);
    CheckBothWays(Sealed(line));
    ListenEvent event;
    const ListenLine kind = DecodeListenLine(line, &event);
    if (kind == ListenLine::Damaged) ++damaged;
    if (kind != ListenLine::Event) continue;
    ++events;
    std::string encoded, again;
    EncodeListenEvent(event, &encoded);
    ListenEvent decoded;
    FUZZ_CHECK(DecodeListenLine(Unended(encoded), &decoded) == ListenLine::Event);
    EncodeListenEvent(decoded, &again);
    FUZZ_CHECK(again == encoded);
  }

  MemoryFileSystem files;
  files.SetContents("listen.log", log);
  for (int n = 1; n <= 64; ++n) files.CutNthRead(n, read_bytes);
  ListenLogReader reader(files);
  reader.Open("listen.log");
  ListenEvent event;
  int64_t read = 0;
  while (reader.Next(&event)) ++read;
  FUZZ_CHECK(read == events);
  FUZZ_CHECK(reader.damaged() == damaged);
  FUZZ_CHECK(reader.status() == (start == log.size() ? StreamStatus::Ok : StreamStatus::ReadShort));
  FUZZ_CHECK(files.OpenHandles() == 0);

  CheckTexts(log);

  // The in-memory files report misuse as test failures.
  FUZZ_CHECK(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed());
  return 0;
}
