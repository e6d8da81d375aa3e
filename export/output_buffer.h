// Buffered output of an export: bytes gather in memory and go to the sink in
// large writes. The first refused or short write stops all later writes and
// stays (a sticky status, like the play log's).
#ifndef PLOG_EXPORT_OUTPUT_BUFFER_H_
#define PLOG_EXPORT_OUTPUT_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_system.h"

// Where an export's bytes go: standard output or the temporary file.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Writes all of `bytes`, or says why not.
  virtual IoResult WriteAll(std::string_view bytes) = 0;
};

class OutputBuffer {
 public:
  static constexpr size_t kFlushSize = 1 << 20;

  explicit OutputBuffer(OutputSink& sink) : sink_(sink) { text_.reserve(kFlushSize + 4096); }

  // The text to append to; call Written after each piece.
  std::string& text() { return text_; }
  void Written() {
    if (text_.size() >= kFlushSize) Flush();
  }
  void Append(std::string_view bytes) {
    text_.append(bytes);
    Written();
  }
  // Hands everything buffered to the sink.
  void Flush();

  bool ok() const { return ok_; }
  uint32_t error_code() const { return error_code_; }

 private:
  OutputSink& sink_;
  std::string text_;
  bool ok_ = true;
  uint32_t error_code_ = 0;
};

#endif  // PLOG_EXPORT_OUTPUT_BUFFER_H_
