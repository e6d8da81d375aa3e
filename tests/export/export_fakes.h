// Fakes of plogx's seams: a sink that keeps the bytes, a zone of fixed rules
// and the standard streams and clock in memory.
#ifndef PLOG_TESTS_EXPORT_EXPORT_FAKES_H_
#define PLOG_TESTS_EXPORT_EXPORT_FAKES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_system.h"
#include "export/local_zone.h"
#include "export/output_buffer.h"

// Keeps every byte it is given; never refuses.
class StringSink : public OutputSink {
 public:
  IoResult WriteAll(std::string_view bytes) override {
    text.append(bytes);
    return IoResult{};
  }
  std::string text;
};

// A zone whose offset is `offset` until its first change, then each change's
// from the change's UTC moment on. Without changes it is a fixed offset.
class ScriptedZone : public LocalZone {
 public:
  struct Change {
    int64_t utc;
    int32_t offset;
  };
  explicit ScriptedZone(int32_t offset, std::vector<Change> changes = {})
      : offset_(offset), changes_(std::move(changes)) {}
  int32_t OffsetAt(int64_t utc) override {
    int32_t offset = offset_;
    for (const Change& change : changes_) {
      if (utc >= change.utc) offset = change.offset;
    }
    return offset;
  }

 private:
  int32_t offset_;
  std::vector<Change> changes_;  // in time order
};

// Standard streams and the clock in memory. Each refusal
// can be set; the clock moves on by `tick` at every reading.
class MemoryExportSystem : public ExportSystem {
 public:
  IoResult WriteStandardOutput(std::string_view bytes) override {
    if (refuse_standard_output) return Refused();
    out.append(bytes);
    return IoResult{};
  }
  void WriteStandardError(std::string_view bytes) override { err.append(bytes); }
  bool StandardErrorIsTerminal() override { return terminal; }
  bool StandardOutputIsTerminal() override { return output_terminal; }
  int64_t Milliseconds() override { return now += tick; }
  int64_t UtcSeconds() override { return utc_now; }
  bool ReaderIsGone(uint32_t error_code) override { return error_code == kReaderGone; }
  bool StreamMayReach(StandardStream stream, const std::string& name) override {
    return (stream == StandardStream::Output ? output_leads_into : error_leads_into) == name;
  }
  std::string ErrorText(uint32_t error_code) override {
    return "error " + std::to_string(error_code);
  }

  std::string output_leads_into, error_leads_into;  // a file name, where a stream leads
  std::string out, err;
  bool terminal = false;
  bool output_terminal = false;
  int64_t now = 0, tick = 0;
  bool refuse_standard_output = false;
  uint32_t refusal_code = 28;    // what a refused write of standard output gives
  int64_t utc_now = 1798761600;  // 2027-01-01 00:00:00 UTC

  static constexpr uint32_t kReaderGone = 32;

 private:
  IoResult Refused() const {
    IoResult refused;
    refused.ok = false;
    refused.error_code = refusal_code;
    return refused;
  }
};

#endif  // PLOG_TESTS_EXPORT_EXPORT_FAKES_H_
