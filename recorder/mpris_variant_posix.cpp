#include "recorder/mpris_variant_posix.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Appends `text`; false, with nothing appended, where `*to` would grow past
// kMostVariantTextBytes.
bool AppendFitting(const char* text, std::string* to) {
  const size_t length = std::strlen(text);
  if (length > kMostVariantTextBytes - std::min(to->size(), kMostVariantTextBytes)) return false;
  to->append(text, length);
  return true;
}

}  // namespace

bool ReadVariantText(sd_bus_message* message, std::string* to) {
  to->clear();
  char type = 0;
  const char* contents = nullptr;
  if (sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != 'v') return true;
  if (std::strcmp(contents, "s") != 0 && std::strcmp(contents, "as") != 0 &&
      std::strcmp(contents, "o") != 0) {
    sd_bus_message_skip(message, "v");
    return true;
  }
  const bool array = contents[0] == 'a';
  const char kind = array ? 's' : contents[0];
  if (sd_bus_message_enter_container(message, 'v', contents) <= 0) return true;
  if (array && sd_bus_message_enter_container(message, 'a', "s") <= 0) return true;
  const char* value = nullptr;
  bool fits = true;
  // Read to the end even where the text is too long already: sd-bus leaves a
  // container only once all of it is read.
  while (sd_bus_message_read_basic(message, kind, &value) > 0) {
    if (fits && value[0] != 0) {
      if (!to->empty()) fits = AppendFitting(", ", to);
      fits = fits && AppendFitting(value, to);
    }
    if (!array) break;
  }
  if (array) sd_bus_message_exit_container(message);
  sd_bus_message_exit_container(message);
  if (!fits) to->clear();
  return fits;
}

bool ReadVariantNumber(sd_bus_message* message, double* number) {
  char type = 0;
  const char* contents = nullptr;
  if (sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != 'v') return false;
  union {
    int64_t x;
    uint64_t t;
    int32_t i;
    uint32_t u;
    double d;
  } value;
  const char kind = contents[0];
  if (std::strchr("xtiud", kind) == nullptr || contents[1] != 0 ||
      sd_bus_message_enter_container(message, 'v', contents) <= 0) {
    sd_bus_message_skip(message, "v");
    return false;
  }
  bool read = sd_bus_message_read_basic(message, kind, &value) > 0;
  sd_bus_message_exit_container(message);
  switch (kind) {
    case 'x': *number = static_cast<double>(value.x); break;
    case 't': *number = static_cast<double>(value.t); break;
    case 'i': *number = value.i; break;
    case 'u': *number = value.u; break;
    default: *number = value.d; break;
  }
  return read;
}

int64_t WholeMicroseconds(double number) {
  // 2^63, the first double past int64_t; its negative is the least int64_t.
  constexpr double kPastMost = 9223372036854775808.0;
  if (number != number) return 0;
  if (number >= kPastMost) return std::numeric_limits<int64_t>::max();
  if (number <= -kPastMost) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(number);
}

int64_t PositionAfter(int64_t position_us, uint64_t elapsed_us, double rate) {
  // An infinite rate at no time elapsed is NaN, which is no step at all.
  const int64_t step =
      std::max<int64_t>(WholeMicroseconds(static_cast<double>(elapsed_us) * rate), 0);
  return step > std::numeric_limits<int64_t>::max() - position_us
             ? std::numeric_limits<int64_t>::max()
             : position_us + step;
}
