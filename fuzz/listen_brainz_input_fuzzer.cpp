// The ListenBrainz export's reader, and the cut of a file into lines and
// array values, over any bytes. The first byte chooses how many bytes each
// read gives (1 to 128) and whether the bytes are read as JSON Lines or as
// an array; the rest is the file. Checks:
// - the pieces and the damaged count are the same whatever the reads give;
// - a listen read has a title, valid UTF-8 texts and a time of the years
//   1970 to 9999;
// - JSON Lines: every line that is not blank is a listen or counted damaged.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_page_table.h"
#include "export/input_pieces.h"
#include "export/listen_brainz_input.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/is_utf8.h"
#include "tests/export/export_fakes.h"
#include "tests/support/memory_file_system.h"

namespace {

std::vector<std::string> Pieces(MemoryFileSystem& files, PieceCut cut, int64_t* damaged) {
  InputPieces pieces(files, cut, 4096);
  pieces.Open("in");
  std::vector<std::string> all;
  std::string_view piece;
  while (pieces.Next(&piece)) all.emplace_back(piece);
  FUZZ_CHECK(pieces.status() == StreamStatus::Ok);
  *damaged = pieces.damaged();
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t read_bytes = 1 + (data[0] & 0x7F);
  const PieceCut cut = data[0] & 0x80 ? PieceCut::ArrayValues : PieceCut::Lines;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  MemoryFileSystem files;
  files.SetContents("in", bytes);
  int64_t whole_damaged = 0, cut_damaged = 0;
  const std::vector<std::string> whole = Pieces(files, cut, &whole_damaged);
  for (int n = 1; n <= 2100; ++n) files.CutNthRead(n, read_bytes);
  FUZZ_CHECK(Pieces(files, cut, &cut_damaged) == whole);
  FUZZ_CHECK(cut_damaged == whole_damaged);

  InputPieces pieces(files, cut, 4096);
  pieces.Open("in");
  CodePageEncoder encoder;
  FUZZ_CHECK(encoder.Load(850));
  ScriptedZone zone(-18000);
  UtcResolver resolver(zone);
  StoredPlays plays;
  int64_t damaged = 0;
  ReadListenBrainzExport(pieces, encoder, resolver, &plays, &damaged);
  for (size_t i = 0; i < plays.size(); ++i) {
    const ListenPlay play = plays[i];
    FUZZ_CHECK(play.text_known && !play.title.empty());
    FUZZ_CHECK(IsUtf8(play.artist) && IsUtf8(play.title) && IsUtf8(play.album) &&
               IsUtf8(play.player));
    FUZZ_CHECK(play.utc_time >= 0 && play.utc_time <= 253402300799);
    FUZZ_CHECK(play.local_time == play.utc_time - 18000);
    FUZZ_CHECK(play.stored_title.size() <= 255);
  }
  if (cut == PieceCut::Lines) {
    size_t signs = 0;
    for (const std::string& line : whole) {
      signs += line.find_first_not_of(" \t\r") != std::string::npos;
    }
    FUZZ_CHECK(plays.size() + static_cast<size_t>(damaged - whole_damaged) == signs);
  }
  FUZZ_CHECK(files.OpenHandles() == 0);

  // The in-memory files report misuse as test failures.
  FUZZ_CHECK(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed());
  return 0;
}
