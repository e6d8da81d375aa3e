// The recorder's append with its mend, over any log and any failing call: the
// first bytes choose the call of each kind that is refused, a write cut short,
// whether the log may be cut back and whether the recorder knows where its
// last record ended, the
// next the title; the rest is the log. Whatever fails, every whole record of
// the log stays as it was, and the log ends as it was, mended, or mended and
// one whole new record longer, never with a part of that record.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/append_play_record.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/memory_file_system.h"

namespace {

constexpr size_t kHeader = 7;
constexpr PackedDateTime kStamp = 0x5A1B2C3D;

// Where the last whole record of `log` ends.
size_t WholeEnd(const std::string& log) {
  size_t at = 0;
  while (log.size() - at >= 5 && log.size() - at - 5 >= static_cast<uint8_t>(log[at + 4])) {
    at += 5 + static_cast<uint8_t>(log[at + 4]);
  }
  return at;
}

std::string Record(const std::string& title) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(kStamp >> (8 * i)));
  bytes.push_back(static_cast<char>(title.size()));
  return bytes + title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const FileOp failing = static_cast<FileOp>(data[0] % static_cast<int>(FileOp::kCount));
  const int failing_call = data[1] % 8;  // 0: none
  const int cut_write = data[2] % 4;     // 0: none
  const size_t cut_bytes = data[3];
  const bool append_only = data[4] & 1;
  // The running recorder knows where its own last record ended: a record's
  // end, after which the log may have been torn by another writer.
  const bool end_known = data[5] & 1;
  const std::string title(1 + data[6] % 255, 't');
  const std::string log(reinterpret_cast<const char*>(data + kHeader), size - kHeader);

  const size_t whole = WholeEnd(log);
  MemoryFileSystem files;
  LogMark mark;
  if (end_known) {
    files.SetContents("play.log", log.substr(0, whole));
    mark = MarkPlayLog(files, ShortText("play.log"), int64_t(whole));
  }
  files.SetContents("play.log", log);
  if (failing_call != 0) files.FailNth(failing, failing_call, 5);
  if (cut_write != 0) files.CutNthWrite(cut_write, cut_bytes);
  // A file that may not be shortened refuses every cut-back.
  for (int n = 1; append_only && n <= 8; ++n) files.FailNth(FileOp::CutBack, n, 5);

  IoResult result = AppendPlayRecord(files, ShortText("play.log"), kStamp, ShortText(title), &mark);
  FUZZ_CHECK(files.OpenHandles() == 0);
  const std::string after = files.Contents("play.log").value_or("");
  FUZZ_CHECK(after.compare(0, whole, log, 0, whole) == 0);

  // What the mend may leave: the log as it was, cut back to its whole records,
  // or its record cut short completed with zero bytes.
  // A head cut short gets the length 0.
  std::string completed = log;
  if (whole != log.size()) {
    const size_t kept = log.size() - whole;
    completed.resize(whole + 5 + (kept >= 5 ? static_cast<uint8_t>(log[whole + 4]) : 0), '\0');
  }
  const std::string cut = log.substr(0, whole);
  // A fill that came up short leaves a shorter record cut short, which the next
  // mend completes.
  auto mended = [&](const std::string& bytes) {
    return bytes == cut || (bytes.size() >= log.size() && bytes.size() <= completed.size() &&
                            completed.compare(0, bytes.size(), bytes) == 0);
  };
  const std::string record = Record(title);
  const bool with_record =
      after.size() >= record.size() &&
      after.compare(after.size() - record.size(), record.size(), record) == 0 &&
      mended(after.substr(0, after.size() - record.size()));
  // A log whose walk was refused is appended to as it is.
  const bool walk_refused =
      failing == FileOp::Open || failing == FileOp::Read || failing == FileOp::Seek;
  if (result.ok) {
    FUZZ_CHECK(with_record);
    FUZZ_CHECK(WholeEnd(after) == after.size() || (walk_refused && after == log + record));
    FUZZ_CHECK(mark.end == int64_t(after.size()));
  } else {
    // A refused close comes after the record has gone out whole. Where the
    // log may not be shortened, a write refused after part of the record
    // leaves that part, a record cut short for the next mend.
    bool cut_short = false;
    const bool write_refused = append_only && failing == FileOp::Write;
    for (size_t k = 1; write_refused && k < record.size() && k <= after.size() && !cut_short; ++k) {
      cut_short = after.compare(after.size() - k, k, record, 0, k) == 0 &&
                  mended(after.substr(0, after.size() - k));
    }
    FUZZ_CHECK(mended(after) || (with_record && failing == FileOp::Close) || cut_short);
  }
  return 0;
}
