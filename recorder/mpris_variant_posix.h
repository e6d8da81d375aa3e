// The values of a media player's MPRIS properties, each in a variant at the
// message's position, as sd-bus reads them. Whatever the variant holds, of
// whatever type, each read leaves the message after it, so that the caller can
// leave the dictionary entry around it and go on to the next one.
#ifndef PLOG_RECORDER_MPRIS_VARIANT_POSIX_H_
#define PLOG_RECORDER_MPRIS_VARIANT_POSIX_H_

#include <cstddef>
#include <cstdint>
#include <string>

struct sd_bus_message;

// Far more than any title needs (a stored title has at most 255 bytes, as
// shown at most three times as many): longer texts are dropped, so that no
// player can make the recorder hold more.
inline constexpr size_t kMostVariantTextBytes = 16384;

// Reads a variant of a string, an object path or an array of strings into
// `*to`, the non-empty ones joined by ", "; a variant of any other type gives
// the empty text. False, with `*to` empty, where the text would be longer than
// kMostVariantTextBytes.
bool ReadVariantText(sd_bus_message* message, std::string* to);

// Reads a variant of an integer (x, t, i, u) or a double; false for any
// other type.
bool ReadVariantNumber(sd_bus_message* message, double* number);

// `number` of microseconds in whole ones, held within int64_t (NaN is 0), as
// a player may give any double.
int64_t WholeMicroseconds(double number);

// Where a player that was at `position_us` (0 or more) `elapsed_us` ago is
// now at its `rate` (0 or more, infinite too): held within int64_t.
int64_t PositionAfter(int64_t position_us, uint64_t elapsed_us, double rate);

#endif  // PLOG_RECORDER_MPRIS_VARIANT_POSIX_H_
