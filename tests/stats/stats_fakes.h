// Fakes of plogds's seams: a console that keeps its bytes and a heap measure
// that plays a script.
#ifndef PLOG_TESTS_STATS_STATS_FAKES_H_
#define PLOG_TESTS_STATS_STATS_FAKES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stats/console.h"
#include "stats/heap_in_use.h"

// Keeps every byte written to it.
class RecordingConsole : public Console {
 public:
  void WriteRaw(std::string_view bytes) override { out.append(bytes); }
  std::string out;
};

// Gives the values it was given, one per reading, then the last one again.
class ScriptedHeap : public HeapMeasure {
 public:
  explicit ScriptedHeap(std::vector<int32_t> values) : values_(std::move(values)) {}
  int32_t InUse() override {
    ++readings;
    return values_[readings <= values_.size() ? readings - 1 : values_.size() - 1];
  }
  size_t readings = 0;

 private:
  std::vector<int32_t> values_;
};

#endif  // PLOG_TESTS_STATS_STATS_FAKES_H_
