// Eight bytes of a text looked at in one step, for the scans that pass over
// long runs of plain bytes: each test says whether any byte of the word is
// of a kind, exactly (a borrow can flag a byte wrongly only above one that
// is truly of the kind).
#ifndef PLOG_COMMON_BYTE_WORDS_H_
#define PLOG_COMMON_BYTE_WORDS_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr uint64_t kByteOnes = 0x0101010101010101u;
constexpr uint64_t kByteHighs = 0x8080808080808080u;

// The eight bytes at `bytes`, in whatever order the machine keeps them.
inline uint64_t LoadWord(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof(word));
  return word;
}

// Flags in the high bit of each byte of `word` that equals `byte`.
inline uint64_t BytesEqual(uint64_t word, uint8_t byte) {
  const uint64_t zero_where_equal = word ^ (kByteOnes * byte);
  return (zero_where_equal - kByteOnes) & ~zero_where_equal & kByteHighs;
}

// Flags each byte of `word` that is no printable ASCII (below 0x20, 0x7F or
// above).
inline uint64_t BytesNotPrintable(uint64_t word) {
  return (((word - kByteOnes * 0x20) & ~word) | word | (word + kByteOnes)) & kByteHighs;
}

// Whether each byte of `word` is a decimal digit: its high nibble 3, and
// still 3 with 6 added.
inline bool AllDecimalDigits(uint64_t word) {
  constexpr uint64_t kNibbles = kByteOnes * 0xF0, kThrees = kByteOnes * 0x30;
  return (word & kNibbles) == kThrees && ((word + kByteOnes * 6) & kNibbles) == kThrees;
}

// Whether every byte of `text` is printable ASCII (0x20 to 0x7E) other than
// `a` and `b`: a word a step, and the last word read where it ends, over
// bytes already looked at, so that no byte is looked at one by one but in a
// text shorter than a word.
inline bool PrintableAsciiWithout(const char* text, size_t size, char a, char b) {
  const char* at = text;
  const char* const end = text + size;
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i first = _mm_set1_epi8(a), second = _mm_set1_epi8(b);
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F);
    const auto other = [&](const char* from) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      // Compared as signed: a byte from 0x80 on is below the space too.
      const __m128i flags =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second)),
                       _mm_or_si128(_mm_cmplt_epi8(bytes, space), _mm_cmpeq_epi8(bytes, del)));
      return _mm_movemask_epi8(flags) != 0;
    };
    for (; end - at > 16; at += 16) {
      if (other(at)) return false;
    }
    return !other(end - 16);
  }
#endif
  const auto other = [&](const char* from) {
    const uint64_t word = LoadWord(from);
    return (BytesNotPrintable(word) | BytesEqual(word, static_cast<uint8_t>(a)) |
            BytesEqual(word, static_cast<uint8_t>(b))) != 0;
  };
  if (size >= 8) {
    for (; end - at > 8; at += 8) {
      if (other(at)) return false;
    }
    return !other(end - 8);
  }
  bool plain = true;
  for (; at != end; ++at) plain &= *at >= 0x20 && *at < 0x7F && *at != a && *at != b;
  return plain;
}

// How many bytes from `at` on, before `end`, are printable ASCII or 0x7F and
// neither a quote nor a backslash: the run a JSON text's scan passes over in
// one go. Sixteen bytes a step where the processor has SSE2, else eight.
inline size_t PlainJsonRun(const char* at, const char* end) {
  const char* const start = at;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Compared as signed: a byte from 0x80 on is below the space too.
    const __m128i other =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                     _mm_cmplt_epi8(bytes, space));
    const auto flags = static_cast<unsigned>(_mm_movemask_epi8(other));
    if (flags != 0) return static_cast<size_t>(at - start) + std::countr_zero(flags);
  }
#endif
  // The first byte at the lowest bits: the lowest byte flagged is the first
  // that is not plain.
  for (; end - at >= 8; at += 8) {
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      word = LoadWord(at);  // one load, not eight
    } else {
      for (int i = 0; i < 8; ++i) word |= uint64_t{static_cast<uint8_t>(at[i])} << (8 * i);
    }
    const uint64_t other = BytesEqual(word, '"') | BytesEqual(word, '\\') |
                           ((word - kByteOnes * 0x20) & ~word & kByteHighs) | (word & kByteHighs);
    if (other != 0) return static_cast<size_t>(at - start) + std::countr_zero(other) / 8;
  }
  for (; at != end; ++at) {
    const auto byte = static_cast<uint8_t>(*at);
    if (byte == '"' || byte == '\\' || byte < 0x20 || byte >= 0x80) break;
  }
  return static_cast<size_t>(at - start);
}

#endif  // PLOG_COMMON_BYTE_WORDS_H_
