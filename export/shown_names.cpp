/*
 * Remember fills two maps from stored bytes to a listen's own text; the Append methods look there
 * first and convert the stored bytes where a key has no entry. A key written before its listen is
 * remembered shows the converted bytes, so the order of calls can change its text.
 */
#include "export/shown_names.h"

ShownNames::AlbumParts ShownNames::SplitAlbum(std::string_view key) {
  size_t split = key.find(kAlbumArtist);
  if (split == std::string_view::npos) return {key, {}};
  return {key.substr(0, split), key.substr(split + 1)};
}

void ShownNames::Remember(const Play& play, const TitleParts& parts) {
  if (!play.text_known || play.title.empty()) return;
  // The stored title splits at its first " - ": the player's artist must end
  // right there, or the stored artist is another text than the listen's.
  std::string whole(play.artist);
  if (!play.artist.empty()) whole.append(" - ").append(play.title);
  // An artist "A - B" with the title "C" joins to "A - B - C", which splits after "A": 1 byte
  // against 5, so nothing is kept.
  if (SplitTitle(whole).artist.size() != play.artist.size() ||
      parts.artist.empty() != play.artist.empty()) {
    return;
  }
  // Kept as valid UTF-8, as every format shows a listen's text.
  if (rests_.find(play.stored_title) == rests_.end()) {
    // AppendText adds to the string it is given, so filling a key already present would run two
    // texts together.
    text_.AppendText(play.title, &rests_[std::string(play.stored_title)]);
  }
  if (!parts.artist.empty() && artists_.find(parts.artist) == artists_.end()) {
    text_.AppendText(play.artist, &artists_[std::string(parts.artist)]);
  }
}

void ShownNames::AppendTitle(std::string_view stored, std::string* out) const {
  TitleParts parts = SplitTitle(stored);
  if (!parts.artist.empty()) {
    AppendArtist(parts.artist, out);
    out->append(" - ");
  }
  AppendRest(stored, parts.title, out);
}

void ShownNames::AppendRest(std::string_view stored, std::string_view rest,
                            std::string* out) const {
  if (!rests_.empty()) {
    auto found = rests_.find(stored);
    if (found != rests_.end()) {
      out->append(found->second);
      return;
    }
  }
  // `rest` is a piece of `stored`, but the map is keyed by the whole stored title.
  text_.AppendUtf8(rest, out);
}

void ShownNames::AppendArtist(std::string_view stored_artist, std::string* out) const {
  if (!artists_.empty()) {
    auto found = artists_.find(stored_artist);
    if (found != artists_.end()) {
      out->append(found->second);
      return;
    }
  }
  text_.AppendUtf8(stored_artist, out);
}
