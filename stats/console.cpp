#include "stats/console.h"

#include "common/standard_streams.h"

namespace {

// Both systems give standard output through common/standard_streams.h.
class StandardOutputConsole : public Console {
 public:
  void WriteRaw(std::string_view bytes) override { WriteAll(StandardStream::Output, bytes); }
};

}  // namespace

Console& PlatformConsole() {
  static StandardOutputConsole console;
  return console;
}
