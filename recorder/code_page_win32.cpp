/*
 * The Windows CodePage, which leaves the conversions to the system's own ANSI and OEM pages.
 * Titles are converted in place; arguments and file names pass through UTF-16 in stack buffers,
 * the former to become UTF-8, the latter to be compared without regard to case.
 */
#include <windows.h>

#include "common/last_name_start.h"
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
    // A failure of either conversion leaves 0 bytes, and so an empty text.
    return ShownText(std::string_view(utf8, bytes > 0 ? static_cast<size_t>(bytes) : 0));
  }
  size_t LastNameStart(std::string_view name) override { return ::LastNameStart(name); }
  bool SameEntryName(std::string_view a, std::string_view b) override {
    wchar_t wide_a[ShortText::kMaxLength];
    wchar_t wide_b[ShortText::kMaxLength];
    int length_a = Widen(a, wide_a);
    int length_b = Widen(b, wide_b);
    // Where either name cannot be widened, only identical bytes count as the same entry.
    if (length_a < 0 || length_b < 0) return a == b;
    return CompareStringOrdinal(wide_a, length_a, wide_b, length_b, TRUE) == CSTR_EQUAL;
  }

 private:
  // The UTF-16 of ANSI bytes; -1 where they cannot be converted.
  static int Widen(std::string_view text, wchar_t* wide) {
    // MultiByteToWideChar treats a length of 0 as an error, so an empty name is answered here.
    if (text.empty()) return 0;
    if (text.size() > ShortText::kMaxLength) return -1;
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide,
                                     ShortText::kMaxLength);
    return length > 0 ? length : -1;
  }
};

}  // namespace

CodePage& PlatformCodePage() {
  static Win32CodePage code_page;
  return code_page;
}
