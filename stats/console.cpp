#include "stats/console.h"

#include "common/process.h"

namespace {

// Both systems give standard output through common/process.h.
class StandardOutputConsole : public Console {
 public:
  void WriteRaw(std::string_view bytes) override { WriteAll(StandardStream::Output, bytes); }
};

}  // namespace

Console& PlatformConsole() {
  static StandardOutputConsole console;
  return console;
}
