#include "export/range_plays.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string>
#include <string_view>

namespace {

// How far ahead the numbers of keys are asked from memory.
constexpr size_t kAhead = 32;

void AppendNumber(int64_t value, std::string* out) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  out->append(digits, end);
}

// Makes the text from `from` on in `out`, after an opening quote, a JSON string that can stand inside
// the page's script element: no "<", so no "</script>" either; control
// characters become blanks, as the page shows them.
void EscapeJson(size_t from, std::string* out) {
  auto plain = [](char c) {
    return static_cast<uint8_t>(c) >= 0x20 && c != '"' && c != '\\' && c != '<' && c != 0x7F;
  };
  size_t end = out->size(), at = from;
  while (at < end && plain((*out)[at])) ++at;
  if (at < end) {
    std::string rest = out->substr(at);
    out->resize(at);
    for (char c : rest) {
      switch (c) {
        case '"': out->append("\\\""); break;
        case '\\': out->append("\\\\"); break;
        case '<': out->append("\\u003c"); break;
        default: out->push_back(plain(c) ? c : ' ');
      }
    }
  }
  out->push_back('"');
}

// The number of `ref` in `counts` + 1, 0 for none.
uint32_t NumberOr(const PlayCounts& counts, PlayCounts::Ref ref) {
  return ref == TitleIndex::kNoItem ? 0 : counts.NumberOf(ref) + 1;
}

// Numbers below `count` as digits of base 64, each of the same width.
class Coded {
 public:
  explicit Coded(size_t count) {
    while (width_ < 6 && (size_t{1} << (6 * width_)) < count) ++width_;
  }
  void Append(uint32_t value, std::string* out) const {
    static constexpr char kDigits[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
    char digits[6];
    for (int i = width_ - 1; i >= 0; --i, value >>= 6) digits[i] = kDigits[value & 63];
    out->append(digits, static_cast<size_t>(width_));
  }

 private:
  int width_ = 1;
};

}  // namespace

void RangePlays::Add(Ref title, bool first_of_title, Ref artist, size_t artist_length, Ref album,
                     int32_t day, PackedDateTime stamp) {
  uint32_t at = static_cast<uint32_t>(titles_.size());
  if (at > 0 && stamp == last_stamp_) {
    if (!ties_.empty() && ties_.back().start + ties_.back().length == at) {
      ++ties_.back().length;
    } else {
      ties_.push_back({at - 1, 2});
    }
  }
  last_stamp_ = stamp;
  if (days_.empty() || day != days_.back().day) {
    if (!days_.empty() && day < days_.back().day) days_back_ = true;
    days_.push_back({at, day});
  }
  titles_.push_back(title);
  if (first_of_title) {
    title_artists_.push_back(artist);
    title_artist_lengths_.push_back(static_cast<uint8_t>(artist_length));
  }
  if (album != TitleIndex::kNoItem && !albums_known_) {
    albums_known_ = true;
    albums_.resize(at, TitleIndex::kNoItem);
  }
  if (albums_known_) albums_.push_back(album);
}

std::vector<uint32_t> RangePlays::Order() const {
  // Where the days came in order, the plays already stand in the page's order.
  if (!days_back_) return {};
  std::vector<uint32_t> runs(days_.size());
  std::iota(runs.begin(), runs.end(), 0);
  std::stable_sort(runs.begin(), runs.end(),
                   [this](uint32_t a, uint32_t b) { return days_[a].day < days_[b].day; });
  std::vector<uint32_t> order;
  order.reserve(titles_.size());
  for (uint32_t run : runs) {
    uint32_t end = run + 1 < days_.size() ? days_[run + 1].start
                                          : static_cast<uint32_t>(titles_.size());
    for (uint32_t at = days_[run].start; at < end; ++at) order.push_back(at);
  }
  return order;
}

void RangePlays::WriteTies(const PlayCounts& titles, const PlayCounts& artists,
                           const PlayCounts& albums, const std::vector<uint32_t>& order,
                           std::string* out) const {
  // The page's place of each play added, where the order moved plays.
  std::vector<uint32_t> place;
  if (!order.empty()) {
    place.resize(order.size());
    for (uint32_t i = 0; i < order.size(); ++i) place[order[i]] = i;
  }
  bool first = true;
  std::vector<std::string_view> keys;
  for (const StampRun& run : ties_) {
    if (!first) out->push_back(',');
    first = false;
    AppendNumber(place.empty() ? run.start : place[run.start], out);
    out->push_back(',');
    AppendNumber(run.length, out);
    std::vector<int64_t> ranks[3];
    for (int kind = 0; kind < 3; ++kind) {
      const PlayCounts& counts = kind == 0 ? titles : kind == 1 ? artists : albums;
      keys.clear();
      std::vector<std::string_view> of_play;
      for (uint32_t at = run.start; at < run.start + run.length; ++at) {
        Ref ref = kind == 0   ? titles_[at]
                  : kind == 1 ? title_artists_[titles.NumberOf(titles_[at])]
                              : (albums_known_ ? albums_[at] : TitleIndex::kNoItem);
        std::string_view key = ref == TitleIndex::kNoItem ? std::string_view() : counts.KeyOf(ref);
        of_play.push_back(key);
        keys.push_back(key);
      }
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      for (std::string_view key : of_play) {
        ranks[kind].push_back(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
      }
    }
    for (uint32_t i = 0; i < run.length; ++i) {
      for (const std::vector<int64_t>& kind : ranks) {
        out->push_back(',');
        AppendNumber(kind[i], out);
      }
    }
  }
}

void RangePlays::Write(const PlayCounts& titles, const PlayCounts& artists,
                       const PlayCounts& albums, const ShownNames& names,
                       OutputBuffer& out) const {
  std::string& page = out.text();
  page.append("<script type=\"application/json\" id=\"plays\">{\"titles\":[");
  const std::vector<Ref>& title_keys = titles.keys();
  for (size_t i = 0; i < title_keys.size(); ++i) {
    page.append(i > 0 ? ",\"" : "\"");
    size_t from = page.size();
    std::string_view key = titles.KeyOf(title_keys[i]);
    size_t artist = title_artist_lengths_[i];
    names.AppendRest(key, artist > 0 ? key.substr(artist + 3) : key, &page);
    EscapeJson(from, &page);
    out.Written();
  }
  page.append("],\"by\":\"");
  Coded artist_numbers(artists.keys().size() + 1);
  for (size_t i = 0; i < title_artists_.size(); ++i) {
    if (i + kAhead < title_artists_.size() && title_artists_[i + kAhead] != TitleIndex::kNoItem) {
      artists.FetchNumber(title_artists_[i + kAhead]);
    }
    artist_numbers.Append(NumberOr(artists, title_artists_[i]), &page);
    out.Written();
  }
  page.append("\",\"artists\":[");
  const std::vector<Ref>& artist_keys = artists.keys();
  for (size_t i = 0; i < artist_keys.size(); ++i) {
    page.append(i > 0 ? ",\"" : "\"");
    size_t from = page.size();
    names.AppendArtist(artists.KeyOf(artist_keys[i]), &page);
    EscapeJson(from, &page);
    out.Written();
  }
  page.append("],\"albums\":[");
  const std::vector<Ref>& album_keys = albums.keys();
  for (size_t i = 0; i < album_keys.size(); ++i) {
    ShownNames::AlbumParts parts = ShownNames::SplitAlbum(albums.KeyOf(album_keys[i]));
    page.append(i > 0 ? ",[\"" : "[\"");
    size_t from = page.size();
    page.append(parts.name);
    EscapeJson(from, &page);
    page.append(",\"");
    from = page.size();
    if (!parts.artist.empty()) names.AppendArtist(parts.artist, &page);
    EscapeJson(from, &page);
    page.push_back(']');
    out.Written();
  }
  std::vector<uint32_t> order = Order();
  auto at = [&order](size_t i) { return order.empty() ? i : size_t{order[i]}; };
  page.append("],\"seq\":\"");
  Coded title_numbers(title_keys.size());
  for (size_t i = 0; i < titles_.size(); ++i) {
    if (i + kAhead < titles_.size()) titles.FetchNumber(titles_[at(i + kAhead)]);
    title_numbers.Append(titles.NumberOf(titles_[at(i)]), &page);
    out.Written();
  }
  page.push_back('"');
  if (albums_known_) {
    page.append(",\"album\":\"");
    Coded album_numbers(album_keys.size() + 1);
    for (size_t i = 0; i < albums_.size(); ++i) {
      album_numbers.Append(NumberOr(albums, albums_[at(i)]), &page);
      out.Written();
    }
    page.push_back('"');
  }
  page.append(",\"ties\":[");
  WriteTies(titles, artists, albums, order, &page);
  page.append("]}</script>\n");
  out.Written();
}
