// The reading of a player's Metadata from messages that sd-bus itself makes
// from the input: a properties a{sv} whose "Metadata" entry holds a variant
// of an a{sv} (at times of another type) with entries of keys, types and
// texts the bytes choose, nested variants and dictionaries, wrong types and
// texts around kMostVariantTextBytes among them; then an entry "After". The
// bytes are read in order, each choice one byte, a missing byte 0. Checks:
// - the outcome and every field are those of a model of the rule: the last
//   entry of a text's key counts (a value of another type as the empty
//   text), the last number above 0 of any numeric type is the length, and a
//   text too long empties them all;
// - each text is valid UTF-8 of at most kMostVariantTextBytes bytes;
// - the message stands after the variant whatever it held, so that the
//   entry around it can be left and the entry "After" read.
#include <systemd/sd-bus.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/is_utf8.h"
#include "recorder/mpris_metadata_posix.h"
#include "recorder/mpris_variant_posix.h"
#include "tests/support/detached_bus_posix.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  uint64_t Bits(int bytes) {
    uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i) bits = bits << 8 | Next();
    return bits;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

// A value as the model sees it.
struct Value {
  bool text = false;  // a string, an object path or an array of strings
  std::vector<std::string> texts;
  bool number = false;  // of a type x, t, i, u or d
  double as_double = 0;
};

// Valid UTF-8 of the input's choosing: ASCII (control characters too) as it
// is, a zero byte as a four-byte character, the other bytes as U+0080 to
// U+00FF; at times one character repeated to near the longest text kept.
std::string Text(Input& in) {
  const uint8_t length = in.Next();
  std::string text;
  if (length >= 0xF0) {
    const size_t bytes = kMostVariantTextBytes - 24 + (length - 0xF0) * 3 + in.Next() % 3;
    const std::string piece = length % 2 == 0 ? "x" : "\xC3\xA9";
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
  }
  for (int i = 0; i < length % 24; ++i) {
    const uint8_t byte = in.Next();
    if (byte == 0) {
      text += "\xF0\x9F\x8E\xB5";
    } else if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      text += static_cast<char>(0xC0 | byte >> 6);
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

std::string ObjectPath(Input& in) {
  static const char kAlphabet[] = "abcXYZ019_";
  std::string path;
  for (int segment = in.Next() % 4; segment > 0; --segment) {
    path += '/';
    for (int i = 1 + in.Next() % 4; i > 0; --i) path += kAlphabet[in.Next() % 10];
  }
  return path.empty() ? "/" : path;
}

int AppendVariant(sd_bus_message* m, Input& in, int depth, Value* value);

// Entries of keys the input chooses, each "{sv}".
int AppendEntries(sd_bus_message* m, Input& in, int depth, std::vector<std::string>* keys,
                  std::vector<Value>* values) {
  static const char* const kKeys[] = {
      "xesam:title",  "xesam:artist", "xesam:album",  "mpris:trackid",
      "mpris:length", "xesam:url",    "mpris:artUrl", ""};
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  for (int count = in.Next() % 16; r >= 0 && count > 0; --count) {
    const uint8_t pick = in.Next();
    const std::string key = pick % 10 < 8 ? kKeys[pick % 10] : Text(in);
    Value value;
    r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append_basic(m, 's', key.c_str());
    if (r >= 0) r = AppendVariant(m, in, depth + 1, &value);
    if (r >= 0) r = sd_bus_message_close_container(m);
    keys->push_back(key);
    values->push_back(value);
  }
  return r < 0 ? r : sd_bus_message_close_container(m);
}

// A value of the type the input chooses, in a variant; at `depth` 0, in
// place of Metadata's, anything but an a{sv}.
int AppendVariant(sd_bus_message* m, Input& in, int depth, Value* value) {
  static const char* const kTypes[] = {"s", "o", "as", "x",     "t",    "i",  "u",  "d",  "n",
                                       "y", "b", "v",  "a{sv}", "(si)", "ai", "ao", "aas"};
  uint8_t kind = in.Next() % (depth < 4 ? 17 : 11);
  if (depth == 0 && kind == 12) kind = 11;
  const char* type = kTypes[kind];
  int r = sd_bus_message_open_container(m, 'v', type);
  if (r < 0) return r;
  if (kind <= 1) {
    value->text = true;
    value->texts.push_back(kind == 0 ? Text(in) : ObjectPath(in));
    r = sd_bus_message_append_basic(m, type[0], value->texts.back().c_str());
  } else if (kind == 2) {
    value->text = true;
    r = sd_bus_message_open_container(m, 'a', "s");
    for (int count = in.Next() % 5; r >= 0 && count > 0; --count) {
      value->texts.push_back(Text(in));
      r = sd_bus_message_append_basic(m, 's', value->texts.back().c_str());
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
  } else if (kind <= 7) {
    value->number = true;
    const uint64_t bits = in.Bits(kind == 5 || kind == 6 ? 4 : 8);
    const int64_t x = static_cast<int64_t>(bits);
    const int32_t i = static_cast<int32_t>(static_cast<uint32_t>(bits));
    const uint32_t u = static_cast<uint32_t>(bits);
    double d = 0;
    std::memcpy(&d, &bits, sizeof(d));
    switch (kind) {
      case 3: value->as_double = static_cast<double>(x); break;
      case 4: value->as_double = static_cast<double>(bits); break;
      case 5: value->as_double = i; break;
      case 6: value->as_double = u; break;
      default: value->as_double = d; break;
    }
    const void* basic = kind == 3   ? static_cast<const void*>(&x)
                        : kind == 4 ? static_cast<const void*>(&bits)
                        : kind == 5 ? static_cast<const void*>(&i)
                        : kind == 6 ? static_cast<const void*>(&u)
                                    : static_cast<const void*>(&d);
    r = sd_bus_message_append_basic(m, type[0], basic);
  } else if (kind <= 10) {
    const int16_t n = static_cast<int16_t>(in.Bits(2));
    const uint8_t y = in.Next();
    const int b = y % 2;
    r = sd_bus_message_append_basic(m, type[0],
                                    kind == 8   ? static_cast<const void*>(&n)
                                    : kind == 9 ? static_cast<const void*>(&y)
                                                : static_cast<const void*>(&b));
  } else if (kind == 11) {
    Value inner;
    r = AppendVariant(m, in, depth + 1, &inner);
  } else if (kind == 12) {
    std::vector<std::string> keys;
    std::vector<Value> values;
    r = AppendEntries(m, in, depth, &keys, &values);
  } else if (kind == 13) {
    r = sd_bus_message_append(m, "(si)", Text(in).c_str(), static_cast<int32_t>(in.Next()));
  } else if (kind == 14) {
    r = sd_bus_message_append(m, "ai", 2, static_cast<int32_t>(in.Next()), 7);
  } else if (kind == 15) {
    r = sd_bus_message_append(m, "ao", 1, ObjectPath(in).c_str());
  } else {
    r = sd_bus_message_append(m, "aas", 1, 1, Text(in).c_str());
  }
  return r < 0 ? r : sd_bus_message_close_container(m);
}

// The model's length of a number: whole microseconds, at most int64_t's.
int64_t ModelLength(double number) {
  if (number >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(std::trunc(number));
}

// What the entries should give.
MetadataRead Model(const std::vector<std::string>& keys, const std::vector<Value>& values,
                   MprisMetadata* expected) {
  static const char* const kTextKeys[] = {"xesam:title", "xesam:artist", "xesam:album",
                                          "mpris:trackid"};
  std::string* fields[] = {&expected->title, &expected->artist, &expected->album,
                           &expected->track_id};
  *expected = MprisMetadata();
  for (size_t e = 0; e < keys.size(); ++e) {
    const Value& value = values[e];
    if (keys[e] == "mpris:length" && value.number && value.as_double > 0) {
      expected->length_us = ModelLength(value.as_double);
    }
    for (int f = 0; f < 4; ++f) {
      if (keys[e] != kTextKeys[f]) continue;
      std::string joined;
      for (const std::string& text : value.texts) {
        if (text.empty()) continue;
        if (!joined.empty()) joined += ", ";
        joined += text;
      }
      if (joined.size() > kMostVariantTextBytes) {
        *expected = MprisMetadata();
        return MetadataRead::TooLong;
      }
      *fields[f] = value.text ? joined : "";
    }
  }
  return MetadataRead::Read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DetachedBus bus;
  BusMessage message = bus.NewMessage();
  FUZZ_CHECK(message != nullptr);
  sd_bus_message* m = message.get();
  Input in(data, size);

  // The properties: "Metadata", then "After".
  const bool metadata_typed = in.Next() % 8 != 0;
  std::vector<std::string> keys;
  std::vector<Value> values;
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  if (r >= 0) r = sd_bus_message_open_container(m, 'e', "sv");
  if (r >= 0) r = sd_bus_message_append_basic(m, 's', "Metadata");
  if (metadata_typed) {
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', "a{sv}");
    if (r >= 0) r = AppendEntries(m, in, 0, &keys, &values);
    if (r >= 0) r = sd_bus_message_close_container(m);
  } else {
    Value value;
    if (r >= 0) r = AppendVariant(m, in, 0, &value);
  }
  if (r >= 0) r = sd_bus_message_close_container(m);
  if (r >= 0) r = sd_bus_message_append(m, "{sv}", "After", "s", "end");
  if (r >= 0) r = sd_bus_message_close_container(m);
  FUZZ_CHECK(r >= 0);
  FUZZ_CHECK(SealForReading(m));

  const char* key = nullptr;
  FUZZ_CHECK(sd_bus_message_enter_container(m, 'a', "{sv}") > 0);
  FUZZ_CHECK(sd_bus_message_enter_container(m, 'e', "sv") > 0);
  FUZZ_CHECK(sd_bus_message_read_basic(m, 's', &key) > 0);
  MprisMetadata metadata{"before", "before", "before", "before", 7};
  const MetadataRead read = ReadMprisMetadata(m, &metadata);

  FUZZ_CHECK(sd_bus_message_exit_container(m) >= 0);
  const char* after = nullptr;
  FUZZ_CHECK(sd_bus_message_read(m, "{sv}", &key, "s", &after) > 0);
  FUZZ_CHECK(std::strcmp(key, "After") == 0 && std::strcmp(after, "end") == 0);
  FUZZ_CHECK(sd_bus_message_exit_container(m) >= 0);

  MprisMetadata expected{"before", "before", "before", "before", 7};
  const MetadataRead model =
      metadata_typed ? Model(keys, values, &expected) : MetadataRead::NotMetadata;
  FUZZ_CHECK(read == model);
  FUZZ_CHECK(metadata.title == expected.title);
  FUZZ_CHECK(metadata.artist == expected.artist);
  FUZZ_CHECK(metadata.album == expected.album);
  FUZZ_CHECK(metadata.track_id == expected.track_id);
  FUZZ_CHECK(metadata.length_us == expected.length_us);
  for (const std::string* text :
       {&metadata.title, &metadata.artist, &metadata.album, &metadata.track_id}) {
    FUZZ_CHECK(IsUtf8(*text));
    FUZZ_CHECK(text->size() <= kMostVariantTextBytes);
  }
  return 0;
}
