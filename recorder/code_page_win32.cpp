#include <windows.h>

#include "recorder/code_page.h"

namespace {

class Win32CodePage : public CodePage {
 public:
  void AnsiToOem(ShortText* text) override {
    if (text->empty()) return;
    CharToOemBuffA(text->data(), text->mutable_data(), static_cast<DWORD>(text->size()));
  }
};

}  // namespace

CodePage& PlatformCodePage() {
  static Win32CodePage code_page;
  return code_page;
}
