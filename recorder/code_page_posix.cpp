/*
 * The Linux CodePage: titles are converted byte by byte through the locale's tables, while
 * arguments and file names are taken as the bytes they are.
 */
#include "common/last_name_start.h"
#include "recorder/code_page.h"
#include "recorder/code_page_tables_posix.h"

namespace {

class PosixCodePage : public CodePage {
 public:
  void AnsiToOem(ShortText* text) override {
    const CodePageTables& tables = LocaleCodePageTables();
    char* bytes = text->mutable_data();
    for (size_t i = 0; i < text->size(); ++i) {
      // Each byte is read before its own place is overwritten, so working in place disturbs no
      // later one.
      bytes[i] = static_cast<char>(tables.AnsiToOem((*text)[i]));
    }
  }
  ShownText ArgumentToUtf8(const ShortText& argument) override {
    return ShownText(argument.view());
  }
  size_t LastNameStart(std::string_view name) override { return ::LastNameStart(name); }
  bool SameEntryName(std::string_view a, std::string_view b) override { return a == b; }
};

}  // namespace

CodePage& PlatformCodePage() {
  static PosixCodePage code_page;
  return code_page;
}
