// ShownNames: the text the page shows for a stored title or artist. A listen
// that kept its artist and title as the player gave them (Play::text_known)
// is shown by that text, whole; every other key by its stored bytes read in
// the code page. The first text met for a key stands.
//
// A title with an artist shows as its artist's text, " - ", then the rest of
// the title, so that the page's script can put it together from the same two
// pieces.
#ifndef PLOG_EXPORT_SHOWN_NAMES_H_
#define PLOG_EXPORT_SHOWN_NAMES_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "export/play.h"
#include "export/title_text.h"

class ShownNames {
 public:
  // An album's key: its name, this byte, then its artist's stored bytes.
  static constexpr char kAlbumArtist = '\x1F';
  struct AlbumParts {
    std::string_view name;    // as the listen gave it
    std::string_view artist;  // stored bytes; empty: none
  };
  static AlbumParts SplitAlbum(std::string_view key);

  explicit ShownNames(const TitleText& text) : text_(text) {}

  // Keeps the text of `play`, whose stored title splits into `parts`, where
  // it has one that names the same artist as the stored title.
  void Remember(const Play& play, const TitleParts& parts);

  // The UTF-8 text of a stored title, of its part after the artist (the whole
  // title where it has none), and of a stored artist, appended to `out`.
  void AppendTitle(std::string_view stored, std::string* out) const;
  void AppendRest(std::string_view stored, std::string* out) const {
    AppendRest(stored, SplitTitle(stored).title, out);
  }
  // The same where the part after the artist, `rest`, is known.
  void AppendRest(std::string_view stored, std::string_view rest, std::string* out) const;
  void AppendArtist(std::string_view stored_artist, std::string* out) const;

  // True while no listen's text is kept: every key shows its stored bytes.
  bool empty() const { return rests_.empty() && artists_.empty(); }

 private:
  const TitleText& text_;
  // By stored bytes: the rest of a title, and an artist, as a listen gave them.
  std::map<std::string, std::string, std::less<>> rests_;
  std::map<std::string, std::string, std::less<>> artists_;
};

#endif  // PLOG_EXPORT_SHOWN_NAMES_H_
