#include "common/crc32_clmul.h"

#include "common/crc32_table.h"

#if defined(__x86_64__) || defined(__i386__)

#include <tmmintrin.h>
#include <wmmintrin.h>

#include <cstddef>

// The bytes as polynomials over GF(2), the first bit of the text the highest
// power; the CRC register between bytes is the text times x^32 modulo P, the
// polynomial of degree 32 whose lower terms are 0xEDB88320 reflected. Sixteen
// bytes loaded as they lie put the highest power in bit 0, and so does every
// register here: a polynomial of degree below n held in n bits, reflected.
//
// Folding: a 128-bit part A that lies n bits before the end of what has been
// read counts as A * x^n, which is congruent to A_high * (x^(n+64) mod P) +
// A_low * (x^n mod P), a polynomial of at most 96 bits that a carry-less
// multiplication of each 64-bit half by a 32-bit constant gives. Adding it to
// the 16 bytes n bits on folds A into them; at the end the last 128 bits are
// reduced to the 32 of the CRC, the last step by Barrett's reduction.

namespace {

constexpr uint32_t kReflectedPolynomial = 0xEDB88320u;

// x^n mod P, reflected in 32 bits: x^0 is bit 31, and each multiplication
// by x shifts right, taking away P when x^32 appears.
constexpr uint32_t PowerOfX(int n) {
  uint32_t power = 0x80000000u;
  for (int i = 0; i < n; ++i) {
    power = (power & 1) != 0 ? kReflectedPolynomial ^ (power >> 1) : power >> 1;
  }
  return power;
}

// The multiplication of two reflected 64-bit halves gives the product shifted
// by one place, times x: the constant for times x^n is x^(n-1) mod P, in the
// upper 32 bits of its half.
constexpr uint64_t TimesXToThe(int n) { return uint64_t{PowerOfX(n - 1)} << 32; }

// floor(x^64 / P), of degree 32, reflected in 33 bits: Barrett's estimate of
// the quotient of a 64-bit polynomial by P.
constexpr uint64_t BarrettQuotient() {
  // The long division of x^64 by P, one power at a time from x^64 down.
  constexpr uint64_t kPolynomial = 0x104C11DB7u;
  uint64_t remainder = uint64_t{1} << 32, quotient = 0;
  for (int power = 32; power >= 0; --power) {
    if ((remainder & (uint64_t{1} << 32)) != 0) {
      remainder ^= kPolynomial;
      quotient |= uint64_t{1} << power;
    }
    remainder <<= 1;
  }
  uint64_t reflected = 0;
  for (int bit = 0; bit <= 32; ++bit) {
    if ((quotient >> bit & 1) != 0) reflected |= uint64_t{1} << (32 - bit);
  }
  return reflected;
}

// P itself, reflected in 33 bits.
constexpr uint64_t kPolynomialIn33Bits = uint64_t{kReflectedPolynomial} << 1 | 1;

// Worked out by the compiler, once: for a fold over 128 bits (one part onto
// the next sixteen bytes), over 512 (four parts at once), over 256 and 384
// (the four parts onto the last), and for the reduction.
struct FoldConstants {
  uint64_t high_half, low_half;
};
constexpr FoldConstants FoldOver(int n) { return {TimesXToThe(n + 64), TimesXToThe(n)}; }
constexpr FoldConstants kOver128 = FoldOver(128), kOver256 = FoldOver(256),
                        kOver384 = FoldOver(384), kOver512 = FoldOver(512);
constexpr uint64_t kTimesX96 = TimesXToThe(96), kTimesX64 = TimesXToThe(64);
constexpr uint64_t kBarrettQuotient = BarrettQuotient();

// Every function that uses the instructions says so itself, so that the rest
// of the build keeps its flags. On 32-bit x86 the stack may be aligned to
// only four bytes, and spilled registers need sixteen.
#if defined(__i386__)
#define PLOG_CLMUL __attribute__((target("pclmul,ssse3"), force_align_arg_pointer))
#else
#define PLOG_CLMUL __attribute__((target("pclmul,ssse3")))
#endif

PLOG_CLMUL inline __m128i Load(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The high half of a part lies in the low 64 bits of its register.
PLOG_CLMUL inline __m128i Constants(FoldConstants over) {
  return _mm_set_epi64x(static_cast<long long>(over.low_half),
                        static_cast<long long>(over.high_half));
}

PLOG_CLMUL inline __m128i Fold(__m128i part, __m128i over, __m128i onto) {
  const __m128i high = _mm_clmulepi64_si128(part, over, 0x00);
  const __m128i low = _mm_clmulepi64_si128(part, over, 0x11);
  return _mm_xor_si128(_mm_xor_si128(high, low), onto);
}

// The CRC register of the 128 bits in `part`: part * x^32 mod P.
PLOG_CLMUL inline uint32_t Reduce(__m128i part) {
  // part * x^32 = high * x^96 + low * x^32: 96 bits.
  const __m128i by96 = _mm_set_epi64x(0, static_cast<long long>(kTimesX96));
  __m128i rest = _mm_slli_si128(_mm_srli_si128(part, 8), 4);
  const __m128i within96 = _mm_xor_si128(_mm_clmulepi64_si128(part, by96, 0x00), rest);
  // Its upper 32 bits times x^64 mod P, added to the lower 64: 64 bits,
  // moved to the lower half of the register.
  const __m128i by64 = _mm_set_epi64x(0, static_cast<long long>(kTimesX64));
  rest = _mm_slli_si128(_mm_srli_si128(within96, 8), 8);
  const __m128i within64 =
      _mm_srli_si128(_mm_xor_si128(_mm_clmulepi64_si128(within96, by64, 0x00), rest), 8);
  // Barrett: the quotient's estimate from the upper 32 bits, times P, added
  // leaves the remainder in the lower 32 bits, here bits 32 to 63.
  const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kPolynomialIn33Bits),
                                         static_cast<long long>(kBarrettQuotient));
  const __m128i upper32 = _mm_set_epi32(0, 0, 0, -1);
  const __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(within64, upper32), barrett, 0x00);
  const __m128i product = _mm_clmulepi64_si128(_mm_and_si128(quotient, upper32), barrett, 0x10);
  return static_cast<uint32_t>(
      _mm_cvtsi128_si32(_mm_srli_si128(_mm_xor_si128(within64, product), 4)));
}

// Byte shuffles for the last sixteen bytes: from `r`, the places of a
// register moved r bytes up; from 16 + r, moved r bytes down.
constexpr unsigned char kShifts[48] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// The CRC register after `bytes`, at least sixteen of them.
PLOG_CLMUL uint32_t FoldBytes(std::string_view bytes, uint32_t crc) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = at + bytes.size();
  const __m128i over128 = Constants(kOver128);
  __m128i part = _mm_xor_si128(Load(at), _mm_cvtsi32_si128(static_cast<int>(crc)));
  at += 16;
  if (end - at >= 48) {
    // Four parts at once, each folded over the other three onto the next
    // sixteen bytes, so that the multiplications overlap.
    __m128i second = Load(at), third = Load(at + 16), fourth = Load(at + 32);
    at += 48;
    const __m128i over512 = Constants(kOver512);
    for (; end - at >= 64; at += 64) {
      part = Fold(part, over512, Load(at));
      second = Fold(second, over512, Load(at + 16));
      third = Fold(third, over512, Load(at + 32));
      fourth = Fold(fourth, over512, Load(at + 48));
    }
    // The four onto the last, each over its own distance, again at once.
    part = Fold(part, Constants(kOver384),
                Fold(second, Constants(kOver256), Fold(third, over128, fourth)));
  }
  for (; end - at >= 16; at += 16) part = Fold(part, over128, Load(at));
  if (const ptrdiff_t rest = end - at; rest > 0) {
    // The part and the `rest` bytes after it, behind 16 - rest zero bytes
    // (which change no CRC), make 32 bytes: the first sixteen, zeros and the
    // part's first `rest` bytes, fold onto the part's other bytes and the
    // rest, which the last sixteen bytes of the text end with.
    const __m128i up = Load(kShifts + rest);
    const __m128i first = _mm_shuffle_epi8(part, up);
    const __m128i last = _mm_andnot_si128(_mm_cmplt_epi8(up, _mm_setzero_si128()), Load(end - 16));
    const __m128i others = _mm_shuffle_epi8(part, Load(kShifts + 16 + rest));
    part = Fold(first, over128, _mm_or_si128(others, last));
  }
  return Reduce(part);
}

}  // namespace

bool Crc32ClmulWorks() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
}

uint32_t Crc32ByClmul(std::string_view bytes, uint32_t crc) {
  if (bytes.size() < 16) return Crc32ByTable(bytes, crc);
  return ~FoldBytes(bytes, ~crc);
}

#undef PLOG_CLMUL

#else

bool Crc32ClmulWorks() { return false; }

uint32_t Crc32ByClmul(std::string_view bytes, uint32_t crc) { return Crc32ByTable(bytes, crc); }

#endif
