#include "recorder/error_lines.h"

namespace {

// A GUI-subsystem program has no console: the recorder stays silent.
class Win32ErrorLines : public ErrorLines {
 public:
  void Write(std::string_view, uint32_t) override {}
};

}  // namespace

ErrorLines& PlatformErrorLines() {
  static Win32ErrorLines lines;
  return lines;
}
