#include "common/listen_line.h"

#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "common/byte_words.h"
#include "common/crc32.h"
#include "common/utf8_text.h"
#include "common/wall_clock_time.h"

namespace {

constexpr char kFormat[] = "plog listen log";
constexpr int kVersion = 1;
// A line ends with `,"crc":"` + 8 hex digits + `"}`; the CRC covers the
// bytes before the comma.
constexpr std::string_view kCrcKey = ",\"crc\":\"";
constexpr size_t kCrcTailBytes = kCrcKey.size() + 8 + 2;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kHexDigits[] = "0123456789abcdef";

constexpr int64_t kMsPerDay = kSecondsPerDay * 1000;
constexpr int32_t kLongestOffset = 23 * 60 + 59;

constexpr std::string_view kKindNames[] = {"begin", "pause", "resume", "end", "stop"};
constexpr int kKinds = std::size(kKindNames);
// Each kind's line as the writer opens it, up to its id.
constexpr std::string_view kOpenings[] = {R"({"event":"begin","id":)", R"({"event":"pause","id":)",
                                          R"({"event":"resume","id":)", R"({"event":"end","id":)",
                                          R"({"event":"stop","id":)"};

constexpr bool OpeningsNameTheKinds() {
  for (int kind = 0; kind < kKinds; ++kind) {
    const std::string_view name = kKindNames[kind];
    const std::string_view opening = kOpenings[kind], before = R"({"event":")",
                           after = R"(","id":)";
    if (opening.substr(0, before.size()) != before ||
        opening.substr(before.size(), name.size()) != name ||
        opening.substr(before.size() + name.size()) != after) {
      return false;
    }
    for (int other = 0; other < kind; ++other) {
      if (kKindNames[other][0] == name[0]) return false;
    }
  }
  return std::size(kOpenings) == kKinds;
}
static_assert(OpeningsNameTheKinds(), "an opening for each kind, told by its first letter");

// RapidJSON's output stream, into the caller's string.
class LineStream {
 public:
  using Ch = char;
  explicit LineStream(std::string* line) : line_(line) {}
  void Put(char c) { line_->push_back(c); }
  void Flush() {}

 private:
  std::string* line_;
};

using LineWriter = rapidjson::Writer<LineStream>;

// `text` as valid UTF-8 of at most kListenTextBytes bytes, in `clean`; its
// length. Each byte that starts no character becomes U+FFFD.
size_t CleanText(std::string_view text, char (&clean)[kListenTextBytes]) {
  size_t kept = 0;
  for (size_t at = 0; at < text.size();) {
    size_t length = Utf8CharLength(text.substr(at));
    std::string_view piece = length == 0 ? std::string_view(kReplacement) : text.substr(at, length);
    if (kept + piece.size() > kListenTextBytes) break;
    std::copy(piece.begin(), piece.end(), clean + kept);
    kept += piece.size();
    at += length == 0 ? 1 : length;
  }
  return kept;
}

void WriteText(LineWriter& writer, const char* key, std::string_view text) {
  if (text.empty()) return;
  char clean[kListenTextBytes];
  size_t length = CleanText(text, clean);
  writer.Key(key);
  writer.String(clean, static_cast<rapidjson::SizeType>(length));
}

// A count that is not known (-1) is left out.
void WriteCount(LineWriter& writer, const char* key, int64_t value) {
  if (value < 0) return;
  writer.Key(key);
  writer.Int64(value);
}

void AppendDigits(int64_t value, int width, char* out) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// "2026-12-26T04:00:00.123Z" and "+01:00".
void WriteTime(LineWriter& writer, const ListenTime& time) {
  const int64_t earliest = DaysFromCivil(0, 1, 1) * kMsPerDay;
  const int64_t latest = DaysFromCivil(10000, 1, 1) * kMsPerDay - 1;
  const int64_t utc_ms = std::clamp(time.utc_ms, earliest, latest);
  const int64_t ms = (utc_ms % 1000 + 1000) % 1000;
  std::string text;
  AppendIsoTime((utc_ms - ms) / 1000, &text);
  char fraction[5] = {'.', 0, 0, 0, 'Z'};
  AppendDigits(ms, 3, fraction + 1);
  text.append(fraction, sizeof(fraction));
  writer.Key("time");
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));

  const int32_t minutes = std::clamp(time.offset_minutes, -kLongestOffset, kLongestOffset);
  const int32_t size = minutes < 0 ? -minutes : minutes;
  char offset[6] = {minutes < 0 ? '-' : '+', 0, 0, ':', 0, 0};
  AppendDigits(size / 60, 2, offset + 1);
  AppendDigits(size % 60, 2, offset + 4);
  writer.Key("offset");
  writer.String(offset, sizeof(offset));
}

void WriteStored(LineWriter& writer, std::string_view stored) {
  if (stored.empty()) return;
  stored = stored.substr(0, kListenTextBytes);
  char hex[2 * kListenTextBytes];
  for (size_t i = 0; i < stored.size(); ++i) {
    hex[2 * i] = kHexDigits[static_cast<uint8_t>(stored[i]) >> 4];
    hex[2 * i + 1] = kHexDigits[static_cast<uint8_t>(stored[i]) & 0xF];
  }
  writer.Key("stored");
  writer.String(hex, static_cast<rapidjson::SizeType>(2 * stored.size()));
}

// The checksum of what `line` holds so far, the end of the object and the LF.
void EndLine(LineWriter& writer, std::string* line) {
  uint32_t crc = Crc32(*line);
  char hex[8];
  for (int i = 7; i >= 0; --i, crc >>= 4) hex[i] = kHexDigits[crc & 0xF];
  writer.Key("crc");
  writer.String(hex, sizeof(hex));
  writer.EndObject();
  line->push_back('\n');
}

// Each byte's value as a hex digit, -1 for no digit.
constexpr std::array<int8_t, 256> MakeHexValues() {
  std::array<int8_t, 256> values = {};
  for (int c = 0; c < 256; ++c) {
    values[c] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                       : int8_t{-1};
  }
  return values;
}

constexpr std::array<int8_t, 256> kHexValues = MakeHexValues();

int HexValue(char c) { return kHexValues[static_cast<uint8_t>(c)]; }

// Whether `line` ends with the checksum of its bytes before `,"crc"`.
bool ChecksumMatches(std::string_view line) {
  if (!EndsWithChecksum(line)) return false;
  const size_t tail = line.size() - kCrcTailBytes;
  uint32_t crc = 0;
  for (char c : line.substr(tail + kCrcKey.size(), 8)) {
    int value = HexValue(c);
    if (value < 0) return false;
    crc = crc << 4 | static_cast<uint32_t>(value);
  }
  return crc == Crc32(line.substr(0, tail));
}

// Reads `digits` decimal digits at `text[at]`; -1 where one is not a digit.
int64_t ReadDigits(std::string_view text, size_t at, size_t digits) {
  int64_t value = 0;
  for (size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The form of a line's time, each digit a '0'.
constexpr std::string_view kTimeForm = "0000-00-00T00:00:00.000Z";

// The form's three words as a little-endian machine loads them, and the bytes
// of each that are digits.
struct TimeWords {
  uint64_t words[3];
  uint64_t digits[3];
};

constexpr TimeWords MakeTimeWords() {
  TimeWords form = {};
  for (size_t i = 0; i < kTimeForm.size(); ++i) {
    const uint64_t byte = uint64_t{static_cast<uint8_t>(kTimeForm[i])} << (8 * (i % 8));
    form.words[i / 8] |= byte;
    if (kTimeForm[i] == '0') form.digits[i / 8] |= uint64_t{0xFF} << (8 * (i % 8));
  }
  return form;
}

constexpr TimeWords kTimeWords = MakeTimeWords();
static_assert(kTimeForm.size() == sizeof(kTimeWords.words));

// Each byte of `text` in the form of a time, as its digit's value (0 where
// the form has no digit); false where it is not in that form.
bool TimeDigits(std::string_view text, uint8_t (&values)[kTimeForm.size()]) {
  if (text.size() != kTimeForm.size()) return false;
  if constexpr (std::endian::native == std::endian::little) {
    // A word at a time: the separators as they must be, and the digits, the
    // separators' places made '0', all decimal digits.
    const uint64_t zeros = kByteOnes * '0';
    for (int w = 0; w < 3; ++w) {
      const uint64_t word = LoadWord(text.data() + 8 * w), digit = kTimeWords.digits[w];
      if ((word & ~digit) != (kTimeWords.words[w] & ~digit)) return false;
      const uint64_t digits = (word & digit) | (zeros & ~digit);
      if (!AllDecimalDigits(digits)) return false;
      const uint64_t word_values = digits - zeros;
      std::memcpy(values + 8 * w, &word_values, sizeof(word_values));
    }
    return true;
  }
  for (size_t i = 0; i < kTimeForm.size(); ++i) {
    if (kTimeForm[i] != '0') {
      if (text[i] != kTimeForm[i]) return false;
      values[i] = 0;
    } else if (text[i] < '0' || text[i] > '9') {
      return false;
    } else {
      values[i] = static_cast<uint8_t>(text[i] - '0');
    }
  }
  return true;
}

// "2026-12-26T04:00:00.123Z" as UTC milliseconds: a real date and time only.
bool ReadTime(std::string_view text, int64_t* utc_ms) {
  uint8_t values[kTimeForm.size()];
  if (!TimeDigits(text, values)) return false;
  const auto number = [&](size_t at, size_t digits) {
    int64_t value = 0;
    for (size_t i = at; i < at + digits; ++i) value = value * 10 + values[i];
    return value;
  };
  const int64_t year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
                minute = number(14, 2), second = number(17, 2), ms = number(20, 3);
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  // No day its month lacks (April 31, February 29 of 2026).
  static constexpr int8_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
  const int64_t days = DaysFromCivil(static_cast<int32_t>(year), static_cast<int32_t>(month),
                                     static_cast<int32_t>(day));
  *utc_ms = days * kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000 + ms;
  return true;
}

// "+01:00", "-05:30" as minutes east of UTC.
bool ReadOffset(std::string_view text, int32_t* minutes) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return false;
  const int64_t hours = ReadDigits(text, 1, 2), rest = ReadDigits(text, 4, 2);
  if (hours < 0 || hours > 23 || rest < 0 || rest > 59) return false;
  *minutes = static_cast<int32_t>((hours * 60 + rest) * (text[0] == '-' ? -1 : 1));
  return true;
}

// Eight hex digits at `digits` as their four bytes at `bytes`, on a
// little-endian machine; false where one is no digit. A digit is '0' to '9'
// or a letter 'a' to 'f' in either case, whose value is its low nibble and
// 9 more for a letter (bit 6).
bool ReadHexWord(const char* digits, char* bytes) {
  const uint64_t word = LoadWord(digits);
  const uint64_t low = word | kByteOnes * 0x20;  // a letter in lower case
  // Below 0x80 each, so no sum carries into the next byte.
  const uint64_t no_digit = ((word ^ kByteOnes * '0') + kByteOnes * (0x80 - 10)) & kByteHighs;
  const uint64_t letter =
      (low + kByteOnes * (0x80 - 'a')) & ~(low + kByteOnes * (0x80 - 'g')) & kByteHighs;
  if (((word & kByteHighs) | (no_digit & ~letter)) != 0) return false;
  const uint64_t values = (word & kByteOnes * 0x0F) + ((word >> 6) & kByteOnes) * 9;
  // Each pair of nibbles into the low byte of its 16 bits, then the four
  // bytes together.
  constexpr uint64_t kPairs = 0x00FF00FF00FF00FFu;
  uint64_t packed = ((values & kPairs) << 4) | ((values >> 8) & kPairs);
  packed = (packed | packed >> 8) & 0x0000FFFF0000FFFFu;
  packed = (packed | packed >> 16) & 0xFFFFFFFFu;
  const auto four = static_cast<uint32_t>(packed);
  std::memcpy(bytes, &four, sizeof(four));
  return true;
}

bool ReadStored(std::string_view hex, std::string* stored) {
  if (hex.size() % 2 != 0) return false;
  stored->resize(hex.size() / 2);
  char* const bytes = stored->data();
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; 2 * i + 8 <= hex.size(); i += 4) {
      if (!ReadHexWord(hex.data() + 2 * i, bytes + i)) return false;
    }
  }
  for (; i < stored->size(); ++i) {
    const int high = HexValue(hex[2 * i]), low = HexValue(hex[2 * i + 1]);
    if ((high | low) < 0) return false;
    bytes[i] = static_cast<char>(high << 4 | low);
  }
  return true;
}

// The fields of one decoded object. Each Read gives false for a field of the
// wrong type, and for a missing one that is needed; a field left out keeps
// what `*value` holds.
class Fields {
 public:
  explicit Fields(const rapidjson::Value& object) : object_(object) {}

  const rapidjson::Value* Find(const char* key) const {
    auto member = object_.FindMember(key);
    return member == object_.MemberEnd() ? nullptr : &member->value;
  }

  bool ReadText(const char* key, std::string* value, bool needed = false) const {
    const rapidjson::Value* found = Find(key);
    if (found == nullptr) return !needed;
    if (!found->IsString()) return false;
    value->assign(found->GetString(), found->GetStringLength());
    return true;
  }

  bool ReadCount(const char* key, int64_t* value, bool needed = false) const {
    const rapidjson::Value* found = Find(key);
    if (found == nullptr) return !needed;
    if (!found->IsInt64()) return false;
    *value = found->GetInt64();
    return true;
  }

  bool ReadFlag(const char* key, bool* value) const {
    const rapidjson::Value* found = Find(key);
    if (found == nullptr) return true;
    if (!found->IsBool()) return false;
    *value = found->GetBool();
    return true;
  }

 private:
  const rapidjson::Value& object_;
};

bool ReadBegin(const Fields& fields, ListenEvent* event) {
  std::string stored;
  bool read =
      fields.ReadText("player_key", &event->player_key, /*needed=*/true) &&
      fields.ReadText("player", &event->player) && fields.ReadText("source", &event->source) &&
      fields.ReadText("artist", &event->artist) && fields.ReadText("title", &event->title) &&
      fields.ReadText("album", &event->album) && fields.ReadFlag("split", &event->split) &&
      fields.ReadText("track_id", &event->track_id) &&
      fields.ReadCount("length_ms", &event->length_ms) && fields.ReadText("shown", &event->shown) &&
      fields.ReadText("stored", &stored) && ReadStored(stored, &event->stored);
  if (event->length_ms < 0) event->length_ms = -1;
  return read;
}

// A key as it stands in a line, `"name":`, as the two words a little-endian
// machine loads from its first byte and the masks of its bytes in them.
struct KeyWords {
  uint64_t low = 0, high = 0, low_mask = 0, high_mask = 0;
};

constexpr KeyWords MakeKeyWords(std::string_view name) {
  KeyWords words;
  const size_t size = name.size() + 3;
  for (size_t i = 0; i < size; ++i) {
    const char c = i == 0 || i == size - 2 ? '"' : i == size - 1 ? ':' : name[i - 1];
    const int shift = static_cast<int>(8 * (i % 8));
    (i < 8 ? words.low : words.high) |= uint64_t{static_cast<uint8_t>(c)} << shift;
    (i < 8 ? words.low_mask : words.high_mask) |= uint64_t{0xFF} << shift;
  }
  return words;
}

// The lines as this writer writes them, read without building a document: an
// object of members whose values are texts without escapes, counts of up to
// 18 digits and flags, with no blank anywhere. Read() gives false for any
// other line, and for any line that is not a whole event, and then the full
// reading decides; where it gives true, it agrees with the full reading.
class WrittenLine {
 public:
  explicit WrittenLine(std::string_view line) : at_(line.data()), end_(line.data() + line.size()) {}

  // Into a ListenEvent or a ListenEventView.
  template <typename Event>
  bool Read(Event* event);
  // Its first members alone: "event", "id" and "time", in the writer's form.
  bool ReadHead(ListenLineHead* head);

 private:
  // The members of an event. Each known key is taken once: a second one
  // leaves the line to the full reading, which takes the first.
  enum Key {
    kEvent,
    kId,
    kTime,
    kOffset,
    kPlayed,
    kPosition,
    kPlayerKey,
    kPlayer,
    kSource,
    kArtist,
    kTitle,
    kAlbum,
    kSplit,
    kTrackId,
    kLength,
    kShown,
    kStored,
    kCrc,
    kKeys,
    kOtherKey = kKeys
  };
  static constexpr std::string_view kKeyNames[kKeys] = {
      "event",      "id",       "time",      "offset", "played_ms", "position_ms",
      "player_key", "player",   "source",    "artist", "title",     "album",
      "split",      "track_id", "length_ms", "shown",  "stored",    "crc"};
  static constexpr std::array<KeyWords, kKeys> kKeyWords = [] {
    std::array<KeyWords, kKeys> words;
    for (int key = 0; key < kKeys; ++key) words[key] = MakeKeyWords(kKeyNames[key]);
    return words;
  }();
  static_assert(std::all_of(std::begin(kKeyNames), std::end(kKeyNames),
                            [](std::string_view name) { return name.size() + 3 <= 16; }),
                "each key with its quotes and colon fits two words");

  bool Take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  // The key at the reader, with its colon: one of the writer's from `next`
  // on, compared as bytes, else any text.
  int Key(int next, std::string_view* name);
  bool Text(std::string_view* text);
  bool Hex(std::string* bytes);
  bool Count(int64_t* count);
  bool Flag(bool* flag);
  // Passes over the value of a member this reader does not know.
  bool OtherValue() {
    std::string_view text;
    int64_t count;
    bool flag;
    if (at_ == end_) return false;
    if (*at_ == '"') return Text(&text);
    if (*at_ == 't' || *at_ == 'f') return Flag(&flag);
    return Count(&count);
  }

  const char* at_;
  const char* end_;
};

// A text from its opening quote: valid UTF-8 without a control character
// and without a backslash (whose escapes the full reading undoes).
bool WrittenLine::Text(std::string_view* text) {
  if (!Take('"')) return false;
  const char* const start = at_;
  const char* at = at_;
  while (true) {
    at += PlainJsonRun(at, end_);
    if (at == end_) return false;
    const auto byte = static_cast<uint8_t>(*at);
    if (byte == '"') break;
    if (byte == '\\' || byte < 0x20) return false;
    const size_t length = Utf8CharLength(std::string_view(at, static_cast<size_t>(end_ - at)));
    if (length == 0) return false;
    at += length;
  }
  *text = std::string_view(start, static_cast<size_t>(at - start));
  at_ = at + 1;  // past the closing quote
  return true;
}

int WrittenLine::Key(int next, std::string_view* name) {
  if (std::endian::native == std::endian::little && end_ - at_ >= 16) {
    const uint64_t low = LoadWord(at_), high = LoadWord(at_ + 8);
    for (int key = next; key < kKeys; ++key) {
      const KeyWords& words = kKeyWords[key];
      if ((((low ^ words.low) & words.low_mask) | ((high ^ words.high) & words.high_mask)) == 0) {
        at_ += kKeyNames[key].size() + 3;
        *name = kKeyNames[key];
        return key;
      }
    }
    next = kKeys;  // none of them: any other key, read as a text
  }
  for (int key = next; key < kKeys; ++key) {
    const std::string_view known = kKeyNames[key];
    const size_t size = known.size();
    if (static_cast<size_t>(end_ - at_) <= size + 2 || at_[1] != known[0] || at_[0] != '"' ||
        at_[size + 1] != '"' || at_[size + 2] != ':') {
      continue;
    }
    // A loop of its own: a call of memcmp costs more than these few bytes.
    size_t same = 1;
    while (same < size && at_[1 + same] == known[same]) ++same;
    if (same == size) {
      at_ += size + 3;
      *name = known;
      return key;
    }
  }
  if (!Text(name) || !Take(':')) return -1;
  int key = 0;
  while (key < kKeys && kKeyNames[key] != *name) ++key;
  return key;
}

// The stored title's hex digits, from the opening quote, as its bytes.
bool WrittenLine::Hex(std::string* bytes) {
  if (!Take('"')) return false;
  const void* quote = std::memchr(at_, '"', static_cast<size_t>(end_ - at_));
  if (quote == nullptr) return false;
  const size_t digits = static_cast<size_t>(static_cast<const char*>(quote) - at_);
  if (!ReadStored(std::string_view(at_, digits), bytes)) return false;
  at_ += digits + 1;
  return true;
}

// The value of eight decimal digits, the first at the lowest byte of `word`:
// pairs, then fours, then all eight.
uint64_t EightDigitsValue(uint64_t word) {
  word = (word & 0x0F0F0F0F0F0F0F0Fu) * (10 * 256 + 1) >> 8;
  word = (word & 0x00FF00FF00FF00FFu) * (100 * 65536 + 1) >> 16;
  return (word & 0x0000FFFF0000FFFFu) * (10000 * (uint64_t{1} << 32) + 1) >> 32;
}

bool WrittenLine::Count(int64_t* count) {
  const char* const start = at_;
  uint64_t value = 0;  // wraps harmlessly past 18 digits, which are refused
  if constexpr (std::endian::native == std::endian::little) {
    // Eight digits a step while there are (an id has thirteen).
    while (end_ - at_ >= 8 && at_ - start <= 18) {
      const uint64_t word = LoadWord(at_);
      if (!AllDecimalDigits(word)) break;
      value = value * 100000000 + EightDigitsValue(word);
      at_ += 8;
    }
  }
  while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
    value = value * 10 + static_cast<uint64_t>(*at_++ - '0');
  }
  const ptrdiff_t digits = at_ - start;
  if (digits == 0 || digits > 18 || (digits > 1 && *start == '0')) return false;
  *count = static_cast<int64_t>(value);
  return true;
}

bool WrittenLine::Flag(bool* flag) {
  const std::string_view rest(at_, static_cast<size_t>(end_ - at_));
  for (const bool value : {true, false}) {
    const std::string_view word = value ? "true" : "false";
    if (rest.substr(0, word.size()) == word) {
      at_ += word.size();
      *flag = value;
      return true;
    }
  }
  return false;
}

bool WrittenLine::ReadHead(ListenLineHead* head) {
  // The opening up to the id in one comparison: the kind's first letter,
  // which differs for each, tells which it must be. Any other opening, as
  // the members read one by one would find too, gives no head.
  constexpr size_t kKindAt = std::string_view(R"({"event":")").size();
  if (static_cast<size_t>(end_ - at_) <= kKindAt) return false;
  int kind = 0;
  while (kind < kKinds && kKindNames[kind][0] != at_[kKindAt]) ++kind;
  if (kind == kKinds) return false;
  const std::string_view opening = kOpenings[kind];
  if (std::string_view(at_, static_cast<size_t>(end_ - at_)).substr(0, opening.size()) != opening) {
    return false;
  }
  at_ += opening.size();
  std::string_view name, time;
  if (!Count(&head->id) || !Take(',') || Key(kTime, &name) != kTime || !Text(&time)) return false;
  head->kind = static_cast<ListenEventKind>(kind);
  // Only a begin's time is read: a later line's tells nothing of its listen.
  head->utc_ms = 0;
  return head->kind != ListenEventKind::Begin || ReadTime(time, &head->utc_ms);
}

// A decoded text into an event's own text, or into a view of the line.
void SetText(std::string& text, std::string_view value) { text.assign(value); }
void SetText(std::string_view& text, std::string_view value) { text = value; }

template <typename Event>
bool WrittenLine::Read(Event* event) {
  // Each set where its key is seen, and read only then: left unset, for the
  // cost of setting them on every line.
  struct Span {
    const char* data;
    size_t size;
  } spans[kKeys];
  int64_t counts[kKeys];
  bool split = false;
  uint32_t seen = 0;  // by key
  int next = 0;
  if (!Take('{')) return false;
  do {
    std::string_view name;
    const int key = Key(next, &name);
    if (key < 0) return false;
    if (key == kOtherKey) {
      if (name == "format" || !OtherValue()) return false;  // a header for the full reading
      continue;
    }
    if ((seen & 1u << key) != 0) return false;
    seen |= 1u << key;
    next = key + 1;
    const bool read = key == kSplit    ? Flag(&split)
                      : key == kStored ? Hex(&event->stored)
                      : key == kId || key == kPlayed || key == kPosition || key == kLength
                          ? Count(&counts[key])
                          : Text(&name);
    if (!read) return false;
    spans[key] = {name.data(), name.size()};
  } while (Take(','));
  if (!Take('}') || at_ != end_) return false;

  const auto has = [&](int key) { return (seen & 1u << key) != 0; };
  const auto texts = [&](int key) {
    return has(key) ? std::string_view(spans[key].data, spans[key].size) : std::string_view();
  };
  if (!has(kEvent) || !has(kId) || !has(kTime) || !has(kOffset) || !has(kPlayed)) return false;
  int kind = 0;
  while (kind < kKinds && texts(kEvent) != kKindNames[kind]) ++kind;
  if (kind == kKinds) return false;
  event->kind = static_cast<ListenEventKind>(kind);
  event->id = counts[kId];
  event->played_ms = counts[kPlayed];
  event->position_ms = has(kPosition) ? counts[kPosition] : -1;
  if (!ReadTime(texts(kTime), &event->time.utc_ms) ||
      !ReadOffset(texts(kOffset), &event->time.offset_minutes)) {
    return false;
  }
  const bool begin = event->kind == ListenEventKind::Begin;
  if (begin && !has(kPlayerKey)) return false;
  // The members of a begin count on a begin only.
  const auto text = [&](int key) { return begin ? texts(key) : std::string_view(); };
  SetText(event->player_key, text(kPlayerKey));
  SetText(event->player, text(kPlayer));
  SetText(event->source, text(kSource));
  SetText(event->artist, text(kArtist));
  SetText(event->title, text(kTitle));
  SetText(event->album, text(kAlbum));
  event->split = begin && split;
  SetText(event->track_id, text(kTrackId));
  event->length_ms = begin && has(kLength) ? counts[kLength] : -1;
  SetText(event->shown, text(kShown));
  if (!begin || !has(kStored)) event->stored.clear();
  return true;
}

}  // namespace

void EncodeListenHeader(std::string* line) {
  line->clear();
  LineStream stream(line);
  LineWriter writer(stream);
  writer.StartObject();
  writer.Key("format");
  writer.String(kFormat);
  writer.Key("version");
  writer.Int(kVersion);
  EndLine(writer, line);
}

void EncodeListenEvent(const ListenEvent& event, std::string* line) {
  line->clear();
  LineStream stream(line);
  LineWriter writer(stream);
  writer.StartObject();
  writer.Key("event");
  const std::string_view kind = kKindNames[static_cast<int>(event.kind)];
  writer.String(kind.data(), static_cast<rapidjson::SizeType>(kind.size()));
  writer.Key("id");
  writer.Int64(event.id);
  WriteTime(writer, event.time);
  writer.Key("played_ms");
  writer.Int64(event.played_ms);
  WriteCount(writer, "position_ms", event.position_ms);
  if (event.kind == ListenEventKind::Begin) {
    // Needed by every reader, so written even empty.
    char key[kListenTextBytes];
    writer.Key("player_key");
    writer.String(key, static_cast<rapidjson::SizeType>(CleanText(event.player_key, key)));
    WriteText(writer, "player", event.player);
    WriteText(writer, "source", event.source);
    WriteText(writer, "artist", event.artist);
    WriteText(writer, "title", event.title);
    WriteText(writer, "album", event.album);
    if (event.split) {
      writer.Key("split");
      writer.Bool(true);
    }
    WriteText(writer, "track_id", event.track_id);
    WriteCount(writer, "length_ms", event.length_ms);
    WriteText(writer, "shown", event.shown);
    WriteStored(writer, event.stored);
  }
  EndLine(writer, line);
}

ListenLine DecodeListenLine(std::string_view line, ListenEvent* event) {
  if (line.empty()) return ListenLine::Other;
  if (!ChecksumMatches(line)) return ListenLine::Damaged;
  if (WrittenLine(line).Read(event)) return ListenLine::Event;
  return DecodeListenLineInFull(line, event);
}

ListenLine DecodeListenLine(std::string_view line, ListenEventView* event) {
  if (line.empty()) return ListenLine::Other;
  if (!ChecksumMatches(line)) return ListenLine::Damaged;
  if (WrittenLine(line).Read(event)) return ListenLine::Event;
  ListenEvent& full = event->full;
  const ListenLine kind = DecodeListenLineInFull(line, &full);
  if (kind != ListenLine::Event) return kind;
  event->kind = full.kind;
  event->id = full.id;
  event->time = full.time;
  event->played_ms = full.played_ms;
  event->position_ms = full.position_ms;
  event->player_key = full.player_key;
  event->player = full.player;
  event->source = full.source;
  event->artist = full.artist;
  event->title = full.title;
  event->album = full.album;
  event->split = full.split;
  event->track_id = full.track_id;
  event->length_ms = full.length_ms;
  event->shown = full.shown;
  event->stored = full.stored;
  return kind;
}

bool ReadListenLineHead(std::string_view line, ListenLineHead* head) {
  return WrittenLine(line).ReadHead(head);
}

ListenLine DecodeListenLineInFull(std::string_view line, ListenEvent* event) {
  if (line.empty()) return ListenLine::Other;
  if (!ChecksumMatches(line)) return ListenLine::Damaged;

  // Most lines fit the buffer on the stack; iterative parsing keeps the stack
  // small for any nesting that a later writer's fields may bring.
  char buffer[8192];
  rapidjson::MemoryPoolAllocator<> pool(buffer, sizeof(buffer));
  rapidjson::Document document(&pool);
  document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(
      line.data(), line.size());
  if (document.HasParseError() || !document.IsObject()) return ListenLine::Damaged;
  const Fields fields(document);

  if (const rapidjson::Value* format = fields.Find("format")) {
    return format->IsString() && std::string_view(format->GetString()) == kFormat
               ? ListenLine::Header
               : ListenLine::Other;
  }
  std::string kind_name;
  if (!fields.ReadText("event", &kind_name, /*needed=*/true)) return ListenLine::Damaged;
  const auto* kind = std::find(std::begin(kKindNames), std::end(kKindNames), kind_name);
  if (kind == std::end(kKindNames)) return ListenLine::Other;

  *event = ListenEvent();
  event->kind = static_cast<ListenEventKind>(kind - std::begin(kKindNames));
  std::string time, offset;
  if (!fields.ReadCount("id", &event->id, /*needed=*/true) ||
      !fields.ReadText("time", &time, /*needed=*/true) || !ReadTime(time, &event->time.utc_ms) ||
      !fields.ReadText("offset", &offset, /*needed=*/true) ||
      !ReadOffset(offset, &event->time.offset_minutes) ||
      !fields.ReadCount("played_ms", &event->played_ms, /*needed=*/true) ||
      !fields.ReadCount("position_ms", &event->position_ms)) {
    return ListenLine::Damaged;
  }
  if (event->position_ms < 0) event->position_ms = -1;
  if (event->kind == ListenEventKind::Begin && !ReadBegin(fields, event)) {
    return ListenLine::Damaged;
  }
  return ListenLine::Event;
}

bool EndsWithChecksum(std::string_view line) {
  if (line.size() < kCrcTailBytes || line.substr(line.size() - 2) != "\"}") return false;
  return line.substr(line.size() - kCrcTailBytes, kCrcKey.size()) == kCrcKey;
}
