// The scrobbler log's reader over any entries. The first byte chooses how
// many bytes each read gives (1 to 256); the rest follows the log's first
// line. Checks:
// - the log is known as a scrobbler log, and read to its end;
// - its plays are exactly the lines that parse on their own, the header
//   lines and empty lines passed over, every other line counted damaged;
// - every play has valid UTF-8 texts, a title, and a stored title of 1 to
//   255 bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/code_page_table.h"
#include "export/history_input.h"
#include "export/scrobbler_input.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/is_utf8.h"
#include "tests/export/export_fakes.h"
#include "tests/support/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t read_bytes = 1 + data[0];
  const std::string log =
      "#AUDIOSCROBBLER/1.1\n" + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The model: each line parsed on its own.
  size_t entries = 0;
  int64_t damaged = 0;
  bool in_header = true;
  for (size_t start = 0; start < log.size();) {
    size_t lf = log.find('\n', start);
    if (lf == std::string::npos) lf = log.size();
    std::string_view line = std::string_view(log).substr(start, lf - start);
    start = lf + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (in_header && !line.empty() && line[0] == '#') continue;
    in_header = false;
    if (line.empty()) continue;
    ScrobblerEntry entry;
    if (ParseScrobblerLine(line, &entry)) {
      ++entries;
    } else {
      ++damaged;
    }
  }

  MemoryFileSystem files;
  files.SetContents(".scrobbler.log", log);
  for (int n = 1; n <= 64; ++n) files.CutNthRead(n, read_bytes);
  InputKind kind = InputKind::PlayLog;
  FUZZ_CHECK(KnowInput(files, ".scrobbler.log", &kind).ok);
  FUZZ_CHECK(kind == InputKind::ScrobblerLog);
  CodePageEncoder encoder;
  FUZZ_CHECK(encoder.Load(437));
  ScriptedZone zone(3600, {{1792890000, 7200}});
  InputPlays input;
  InputRead read = ReadHistoryInput(files, ".scrobbler.log", kind, encoder, zone, &input);
  FUZZ_CHECK(read.status == StreamStatus::Ok);
  FUZZ_CHECK(input.plays.size() == entries);
  FUZZ_CHECK(read.damaged == damaged);
  for (size_t i = 0; i < input.plays.size(); ++i) {
    const ListenPlay play = input.plays[i];
    FUZZ_CHECK(play.text_known && !play.title.empty());
    FUZZ_CHECK(IsUtf8(play.artist) && IsUtf8(play.title) && IsUtf8(play.album));
    FUZZ_CHECK(!play.stored_title.empty() && play.stored_title.size() <= 255);
  }
  FUZZ_CHECK(files.OpenHandles() == 0);

  // The in-memory files report misuse as test failures.
  FUZZ_CHECK(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed());
  return 0;
}
