#include "recorder/stored_title.h"

ShortText StoredTitle(ShortText ansi_title, CodePage& code_page) {
  if (ansi_title.empty()) return ansi_title;
  code_page.AnsiToOem(&ansi_title);
  char* bytes = ansi_title.mutable_data();
  for (size_t i = 0; i < ansi_title.size(); ++i) {
    if (ansi_title[i] == 0x8D) bytes[i] = 'H';
    if (ansi_title[i] == 0xE0) bytes[i] = 'p';
  }
  return ansi_title;
}
