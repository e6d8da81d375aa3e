#include "export/play.h"

TitleParts SplitTitle(std::string_view stored_title) {
  // " - " is the same three bytes in every OEM code page.
  size_t dash = stored_title.find(" - ");
  if (dash == std::string_view::npos || dash == 0 || dash + 3 == stored_title.size()) {
    return TitleParts{std::string_view(), stored_title};
  }
  return TitleParts{stored_title.substr(0, dash), stored_title.substr(dash + 3)};
}

TitleParts NamesOf(const Play& play) {
  return play.text_known ? TitleParts{play.artist, play.title} : SplitTitle(play.stored_title);
}
