#include "export/play.h"

#include <cstring>

TitleParts SplitTitle(std::string_view stored_title) {
  // " - " is the same three bytes in every OEM code page. Its dash is looked
  // for, not its blank: a title has few dashes and many blanks.
  const char* bytes = stored_title.data();
  size_t size = stored_title.size(), dash = std::string_view::npos;
  for (size_t at = 1; at + 1 < size;) {
    const void* found = std::memchr(bytes + at, '-', size - 1 - at);
    if (found == nullptr) break;
    size_t place = static_cast<size_t>(static_cast<const char*>(found) - bytes);
    if (bytes[place - 1] == ' ' && bytes[place + 1] == ' ') {
      dash = place - 1;
      break;
    }
    at = place + 1;
  }
  if (dash == std::string_view::npos || dash == 0 || dash + 3 == size) {
    return TitleParts{std::string_view(), stored_title};
  }
  return TitleParts{stored_title.substr(0, dash), stored_title.substr(dash + 3)};
}

TitleParts NamesOf(const Play& play) {
  return play.text_known ? TitleParts{play.artist, play.title} : SplitTitle(play.stored_title);
}
