#include "export/range_plays.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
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

// Makes the text from `from` on in `out` fit inside a JSON string that can
// stand in the page's script element: no "<", so no "</script>" either;
// control characters become blanks, as the page shows them.
void EscapeJson(size_t from, std::string* out) {
  auto plain = [](char c) {
    return static_cast<uint8_t>(c) >= 0x20 && c != '"' && c != '\\' && c != '<' && c != 0x7F;
  };
  size_t end = out->size(), at = from;
  while (at < end && plain((*out)[at])) ++at;
  if (at == end) return;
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

// Stored bytes straight into the text of a JSON string, for a code page of
// one byte a character: each byte's UTF-8, escaped, at once.
class JsonText {
 public:
  explicit JsonText(const TitleText& text) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string json;
      char stored = static_cast<char>(byte);
      text.AppendUtf8(std::string_view(&stored, 1), &json);
      EscapeJson(0, &json);
      sequences_[byte][0] = static_cast<char>(json.size());  // at most 6 ("\u003c")
      json.copy(&sequences_[byte][1], json.size());
      // A page may give ASCII's bytes other characters (EBCDIC does).
      bool plain = byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '<';
      if (plain && json != std::string(1, stored)) ascii_ = false;
    }
  }
  // The most bytes Write writes.
  static constexpr size_t kMostBytes = 8 * 256;

  // Writes the JSON text of `stored` at `to`; where it ends.
  char* Write(std::string_view stored, char* to) const {
    stored = stored.substr(0, 256);
    size_t i = 0;
    // Eight plain ASCII bytes at a time stand for themselves.
    for (; ascii_ && i + 8 <= stored.size(); i += 8) {
      uint64_t word;
      std::memcpy(&word, stored.data() + i, 8);
      if (!PlainAscii(word)) break;
      std::memcpy(to, &word, 8);
      to += 8;
    }
    for (char byte : stored.substr(i)) {
      const char* sequence = sequences_[static_cast<uint8_t>(byte)];
      std::memcpy(to, sequence + 1, 7);
      to += sequence[0];
    }
    return to;
  }

 private:
  // No byte of `word` is 0x7F or more, below 0x20, '"', '\\' or '<' (the
  // bit tricks find a byte of each value among eight).
  static bool PlainAscii(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    auto has_below = [](uint64_t x, uint8_t n) { return (x - kOnes * n) & ~x & kHighs; };
    auto has = [&](uint64_t x, uint8_t n) { return has_below(x ^ (kOnes * n), 1); };
    return ((word + kOnes) & kHighs) == 0 && (word & kHighs) == 0 && !has_below(word, 0x20) &&
           !has(word, '"') && !has(word, '\\') && !has(word, '<');
  }

  char sequences_[256][8] = {};
  bool ascii_ = true;  // every plain ASCII byte stands for itself
};

// The texts of `count` keys as JSON strings, a comma between two: the stored
// bytes `stored(i)` through `fast` where there is one, gathered a block at a
// time, else what `shown(i, stored(i), page)` appends to the page, escaped.
template <typename Stored, typename Shown>
void AppendTexts(size_t count, const JsonText* fast, Stored&& stored, Shown&& shown,
                 OutputBuffer& out) {
  std::string& page = out.text();
  if (fast == nullptr) {
    for (size_t i = 0; i < count; ++i) {
      page.append(i > 0 ? ",\"" : "\"");
      size_t from = page.size();
      shown(i, stored(i), &page);
      EscapeJson(from, &page);
      page.push_back('"');
      out.Written();
    }
    return;
  }
  constexpr size_t kBlock = size_t{1} << 16;
  std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlock);
  char* to = block.get();
  for (size_t i = 0; i < count; ++i) {
    if (static_cast<size_t>(block.get() + kBlock - to) < JsonText::kMostBytes + 3) {
      page.append(block.get(), to);
      out.Written();
      to = block.get();
    }
    if (i > 0) *to++ = ',';
    *to++ = '"';
    to = fast->Write(stored(i), to);
    *to++ = '"';
  }
  page.append(block.get(), to);
  out.Written();
}

// Numbers below `count` as digits of base 64, each of the same width.
class Coded {
 public:
  explicit Coded(size_t count) {
    while (width_ < 6 && (size_t{1} << (6 * width_)) < count) ++width_;
  }
  // The digits of `count` numbers, `number(i)` for i from 0 on, appended to
  // the page a block at a time.
  template <typename Number>
  void AppendAll(size_t count, Number&& number, OutputBuffer& out) const {
    switch (width_) {
      case 1: return AppendAll<1>(count, number, out);
      case 2: return AppendAll<2>(count, number, out);
      case 3: return AppendAll<3>(count, number, out);
      case 4: return AppendAll<4>(count, number, out);
      case 5: return AppendAll<5>(count, number, out);
      default: return AppendAll<6>(count, number, out);
    }
  }

 private:
  template <int kWidth, typename Number>
  static void AppendAll(size_t count, Number& number, OutputBuffer& out) {
    static constexpr char kDigits[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
    constexpr size_t kBlock = 4096;
    std::string& page = out.text();
    for (size_t i = 0; i < count;) {
      size_t end = std::min(count, i + kBlock), from = page.size();
      page.resize(from + (end - i) * kWidth);
      char* to = page.data() + from;
      for (; i < end; ++i, to += kWidth) {
        uint32_t value = number(i);
        for (int digit = kWidth - 1; digit >= 0; --digit, value >>= 6) {
          to[digit] = kDigits[value & 63];
        }
      }
      out.Written();
    }
  }

  int width_ = 1;
};

}  // namespace

void RangePlays::Tie() {
  uint32_t at = static_cast<uint32_t>(titles_.size());
  if (!ties_.empty() && ties_.back().start + ties_.back().length == at) {
    ++ties_.back().length;
  } else {
    ties_.push_back({at - 1, 2});
  }
}

void RangePlays::NewDay(int32_t day) {
  if (!days_.empty() && day < days_.back().day) days_back_ = true;
  days_.push_back({static_cast<uint32_t>(titles_.size()), day});
}

void RangePlays::AddAlbum(Ref album) {
  if (!albums_known_) {
    albums_known_ = true;
    // The plays before have none; this one is not counted yet.
    while (albums_.size() + 1 < titles_.size()) albums_.push_back(0);
  }
  albums_.push_back(album + 1);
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
    uint32_t end =
        run + 1 < days_.size() ? days_[run + 1].start : static_cast<uint32_t>(titles_.size());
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
  std::vector<std::string_view> keys, of_play;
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
      of_play.clear();
      for (uint32_t at = run.start; at < run.start + run.length; ++at) {
        Ref ref = kind == 0   ? titles.keys()[titles_[at]]
                  : kind == 1 ? titles.Tag(titles.keys()[titles_[at]]) - 1
                              : (albums_known_ ? albums_[at] - 1 : TitleIndex::kNoItem);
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
                       const PlayCounts& albums, const ShownNames& names, const TitleText& text,
                       OutputBuffer& out) const {
  std::string& page = out.text();
  page.append("<script type=\"application/json\" id=\"plays\">{\"titles\":[");
  // Without a listen's text to show, each key's bytes go straight in.
  std::unique_ptr<JsonText> fast;
  if (names.empty() && !text.reads_utf8()) fast = std::make_unique<JsonText>(text);
  const std::vector<Ref>& title_keys = titles.keys();
  AppendTexts(
      title_keys.size(), fast.get(),
      [&](size_t i) {
        // The artist's key is the title's first bytes, before " - ".
        if (i + kAhead < title_keys.size()) {
          if (uint32_t ahead = titles.Tag(title_keys[i + kAhead]); ahead != 0) {
            artists.FetchKey(ahead - 1);
          }
        }
        std::string_view key = titles.KeyOf(title_keys[i]);
        uint32_t artist = titles.Tag(title_keys[i]);
        return artist == 0 ? key : key.substr(artists.KeyOf(artist - 1).size() + 3);
      },
      [&](size_t i, std::string_view rest, std::string* to) {
        names.AppendRest(titles.KeyOf(title_keys[i]), rest, to);
      },
      out);
  // A key + 1 (0: none) as its number + 1.
  auto number_or = [](const KeyNumbers& numbers, uint32_t key) {
    return key == 0 ? 0 : numbers.Of(key - 1) + 1;
  };
  page.append("],\"by\":\"");
  const KeyNumbers artist_numbers(artists.keys());
  Coded(artists.keys().size() + 1)
      .AppendAll(
          title_keys.size(),
          [&](size_t i) { return number_or(artist_numbers, titles.Tag(title_keys[i])); }, out);
  page.append("\",\"artists\":[");
  const std::vector<Ref>& artist_keys = artists.keys();
  AppendTexts(
      artist_keys.size(), fast.get(), [&](size_t i) { return artists.KeyOf(artist_keys[i]); },
      [&](size_t, std::string_view key, std::string* to) { names.AppendArtist(key, to); }, out);
  page.append("],\"albums\":[");
  const std::vector<Ref>& album_keys = albums.keys();
  for (size_t i = 0; i < album_keys.size(); ++i) {
    ShownNames::AlbumParts parts = ShownNames::SplitAlbum(albums.KeyOf(album_keys[i]));
    page.append(i > 0 ? ",[\"" : "[\"");
    size_t from = page.size();
    page.append(parts.name);
    EscapeJson(from, &page);
    page.append("\",\"");
    from = page.size();
    if (!parts.artist.empty()) names.AppendArtist(parts.artist, &page);
    EscapeJson(from, &page);
    page.append("\"]");
    out.Written();
  }
  std::vector<uint32_t> order = Order();
  auto at = [&order](size_t i) { return order.empty() ? i : size_t{order[i]}; };
  page.append("],\"seq\":\"");
  PackedRefs::Reader in_order(titles_);
  Coded(title_keys.size())
      .AppendAll(
          titles_.size(),
          [&](size_t i) { return order.empty() ? in_order.Next() : titles_[order[i]]; }, out);
  page.push_back('"');
  if (albums_known_) {
    page.append(",\"album\":\"");
    const KeyNumbers album_numbers(album_keys);
    Coded(album_keys.size() + 1)
        .AppendAll(
            albums_.size(), [&](size_t i) { return number_or(album_numbers, albums_[at(i)]); },
            out);
    page.push_back('"');
  }
  page.append(",\"ties\":[");
  WriteTies(titles, artists, albums, order, &page);
  page.append("]}</script>\n");
  out.Written();
}
