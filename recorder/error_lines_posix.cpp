#include <string.h>

#include <string>

#include "common/process.h"
#include "recorder/error_lines.h"

namespace {

class PosixErrorLines : public ErrorLines {
 public:
  void Write(std::string_view text, uint32_t error_code) override {
    std::string line(text);
    if (error_code != 0) {
      line += ": ";
      line += strerror(static_cast<int>(error_code));
    }
    line += '\n';
    // One write, so that the line stays whole beside other writers; a stream
    // that takes nothing is given up on.
    WriteAll(StandardStream::Error, line);
  }
};

}  // namespace

ErrorLines& PlatformErrorLines() {
  static PosixErrorLines lines;
  return lines;
}
