/*
 * Turns ListenBrainz JSON into plays of the history. ReadListenBrainzExport takes one piece of the
 * input at a time, has ParseListenBrainzListen fill a play from it, adds the local time and stored
 * title, and hands the play to the store. The helpers answer a missing or wrongly typed field with
 * null, -1 or an empty text, so that lookups chain without a check at each step.
 */
#include "export/listen_brainz_input.h"

#include <rapidjson/document.h>

#include <cmath>
#include <string>

#include "common/utf8_text.h"

namespace {

constexpr std::string_view kUnknownArtist = "[unknown]";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// 9999-12-31T23:59:59Z, the last moment a history's times reach.
constexpr int64_t kLastTime = 253402300799;

// A document of one listen: most fit the pool on the stack; iterative
// parsing keeps the stack small for any nesting.
class ListenDocument {
 public:
  explicit ListenDocument(std::string_view json) : pool_(buffer_, sizeof(buffer_)), doc_(&pool_) {
    // Bytes that are not valid UTF-8 are a parse error here, so such a listen counts as damaged.
    doc_.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(json.data(),
                                                                                       json.size());
  }
  bool IsObject() const { return !doc_.HasParseError() && doc_.IsObject(); }
  const rapidjson::Value& root() const { return doc_; }

 private:
  // The order of these three members matters: the pool hands out memory from the buffer and the
  // document allocates from the pool, so each must be built before, and destroyed after, the one
  // that uses it.
  char buffer_[8192];
  rapidjson::MemoryPoolAllocator<> pool_;
  rapidjson::Document doc_;
};

const rapidjson::Value* Find(const rapidjson::Value& object, const char* key) {
  // FindMember may only be called on an object; a track_metadata that is a string, say, ends here
  // as a missing field.
  if (!object.IsObject()) return nullptr;
  auto member = object.FindMember(key);
  return member == object.MemberEnd() ? nullptr : &member->value;
}

// A string's text; an escape of half a surrogate pair, which RapidJSON
// gives as the bytes of the lone surrogate, becomes U+FFFD.
std::string TextOf(const rapidjson::Value* value) {
  std::string text;
  if (value == nullptr || !value->IsString()) return text;
  AppendValidUtf8(std::string_view(value->GetString(), value->GetStringLength()), &text);
  return text;
}

// A number, or a string of digits, from 0 to `most`; -1 for anything else.
int64_t CountOf(const rapidjson::Value* value, int64_t most) {
  if (value == nullptr) return -1;
  if (value->IsInt64()) {
    int64_t count = value->GetInt64();
    return count >= 0 && count <= most ? count : -1;
  }
  // A fraction is rounded: 215.6 gives 216. The range is checked first, so llround only sees
  // values that fit.
  if (value->IsDouble()) {
    double number = value->GetDouble();
    return number >= 0 && number <= static_cast<double>(most) ? std::llround(number) : -1;
  }
  // Eighteen digits stay below 10^18, so the sum below cannot overflow an int64_t.
  if (!value->IsString() || value->GetStringLength() == 0 || value->GetStringLength() > 18) {
    return -1;
  }
  int64_t count = 0;
  for (char c : std::string_view(value->GetString(), value->GetStringLength())) {
    if (c < '0' || c > '9') return -1;
    count = count * 10 + (c - '0');
  }
  return count <= most ? count : -1;
}

// Some programs begin a file of UTF-8 with a byte-order mark.
std::string_view WithoutMark(std::string_view json) {
  return json.substr(0, kByteOrderMark.size()) == kByteOrderMark
             ? json.substr(kByteOrderMark.size())
             : json;
}

}  // namespace

bool HoldsAListen(std::string_view json) {
  ListenDocument document(WithoutMark(json));
  // Only the presence of the key counts: a listened_at of null or of a wrong type still passes.
  return document.IsObject() && Find(document.root(), "listened_at") != nullptr;
}

bool ParseListenBrainzListen(std::string_view json, ListenPlay* play) {
  ListenDocument document(WithoutMark(json));
  if (!document.IsObject()) return false;
  const int64_t time = CountOf(Find(document.root(), "listened_at"), kLastTime);
  const rapidjson::Value* track = Find(document.root(), "track_metadata");
  const std::string title = track ? TextOf(Find(*track, "track_name")) : std::string();
  // Checked before `*play` is written, so a damaged listen leaves it as it was. Time 0, the first
  // second of 1970, is valid.
  if (time < 0 || title.empty()) return false;
  *play = ListenPlay();
  play->utc_time = time;
  play->text_known = true;
  play->title = title;
  play->artist = TextOf(Find(*track, "artist_name"));
  if (play->artist == kUnknownArtist) play->artist.clear();
  play->album = TextOf(Find(*track, "release_name"));
  const rapidjson::Value* info = Find(*track, "additional_info");
  if (info != nullptr) {
    // Low enough that seconds times 1000 still fit: 2^50 * 1000 is about 1.1 * 10^18.
    constexpr int64_t kLongest = int64_t{1} << 50;
    int64_t ms = CountOf(Find(*info, "duration_ms"), kLongest);
    // A duration_ms of 0 counts as missing too; a duration of "215" then gives 215000 ms.
    if (ms <= 0) {
      int64_t seconds = CountOf(Find(*info, "duration"), kLongest);
      ms = seconds > 0 ? seconds * 1000 : -1;
    }
    play->length_ms = ms > 0 ? ms : -1;
    play->player = TextOf(Find(*info, "media_player"));
  }
  return true;
}

void ReadListenBrainzExport(InputPieces& pieces, const CodePageEncoder& encoder,
                            UtcResolver& resolver, StoredPlays* plays, int64_t* damaged) {
  std::string_view piece;
  ListenPlay play;
  while (pieces.Next(&piece)) {
    // The \r is what a CRLF line end leaves; a blank piece is not counted as damaged.
    if (piece.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (!ParseListenBrainzListen(piece, &play)) {
      ++*damaged;
      continue;
    }
    play.local_time = resolver.ToLocal(play.utc_time);
    play.stored_title = StoredTitleOf(play.artist, play.title, encoder);
    plays->Add(play);
  }
  *damaged += pieces.damaged();
}
