#include <windows.h>

#include "recorder/code_page.h"

namespace {

class Win32CodePage : public CodePage {
 public:
  void AnsiToOem(ShortText* text) override {
    if (text->empty()) return;
    CharToOemBuffA(text->data(), text->mutable_data(), static_cast<DWORD>(text->size()));
  }
  ShownText ArgumentToUtf8(const ShortText& argument) override {
    if (argument.empty()) return ShownText();
    wchar_t wide[ShortText::kMaxLength];
    int length = MultiByteToWideChar(CP_ACP, 0, argument.data(), static_cast<int>(argument.size()),
                                     wide, ShortText::kMaxLength);
    char utf8[ShownText::kMaxLength + 4];
    int bytes = length > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, sizeof(utf8),
                                                 nullptr, nullptr)
                           : 0;
    return ShownText(std::string_view(utf8, bytes > 0 ? static_cast<size_t>(bytes) : 0));
  }
};

}  // namespace

CodePage& PlatformCodePage() {
  static Win32CodePage code_page;
  return code_page;
}
