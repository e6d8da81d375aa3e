// The listen log's decoder and reader over any bytes, and the encoder over
// any text. The first byte chooses how many bytes each read of the reader
// gives (1 to 256); the rest is the log. Checks:
// - a line that decodes as an event encodes to a line that decodes to the
//   same line again, so what a reader takes survives being written;
// - the reader finds exactly the events and damaged lines of the log's whole
//   lines, and ends quietly before a last line without its LF;
// - the log's bytes as every text of a begin encode to one valid line that
//   decodes, each text valid UTF-8 of at most kListenTextBytes bytes, given
//   back as it was where it already was such a text.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
