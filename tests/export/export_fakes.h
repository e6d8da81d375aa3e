// Fakes of plogx's seams: a sink that keeps the bytes and a zone of fixed
// rules.
#ifndef PLOG_TESTS_EXPORT_EXPORT_FAKES_H_
#define PLOG_TESTS_EXPORT_EXPORT_FAKES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

#endif  // PLOG_TESTS_EXPORT_EXPORT_FAKES_H_
