#include "zipcrc32.h"

#include <zlib.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <smmintrin.h>
#include <wmmintrin.h>

namespace {

#define CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

CLMUL_TARGET inline __m128i load(const uchar* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// A lane times x^k folded onto the next data: its low half times one constant, its high half
// times the other.
CLMUL_TARGET inline __m128i fold(__m128i lane, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x00), _mm_clmulepi64_si128(lane, k, 0x11)), next);
}

// n bytes (a multiple of 16, at least 64) folded into the inverted running value c: four lanes
// of 16 bytes carried forward 64 bytes at a time by multiplying with x^(512+64) and x^512 modulo
// the polynomial, folded into one lane, then to 64 bits, and reduced to 32 by Barrett's method
// (Gopal et al., "Fast CRC computation for generic polynomials using PCLMULQDQ", Intel 2009).
// The constants are those powers of x, bit-reflected as the zip CRC is.
CLMUL_TARGET quint32 foldedCrc(const uchar* p, size_t n, quint32 c)
{
    const __m128i fold4 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i fold1 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i fold64 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(c)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; p += 64, n -= 64) {
        x1 = fold(x1, fold4, load(p));
        x2 = fold(x2, fold4, load(p + 16));
        x3 = fold(x3, fold4, load(p + 32));
        x4 = fold(x4, fold4, load(p + 48));
    }
    x1 = fold(x1, fold1, x2);
    x1 = fold(x1, fold1, x3);
    x1 = fold(x1, fold1, x4);
    for (; n >= 16; p += 16, n -= 16)
        x1 = fold(x1, fold1, load(p));

    // 128 bits to 64, then to 32 bits
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, fold1, 0x10), _mm_srli_si128(x1, 8));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), fold64, 0x00), _mm_srli_si128(x1, 4));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return quint32(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

bool hasCarrylessMultiply()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

} // namespace
#endif

quint32 ZipCrc32(quint32 crc, const char* data, qsizetype n)
{
    const auto* p = reinterpret_cast<const uchar*>(data);
#if defined(__x86_64__) && defined(__GNUC__)
    if (n >= 64 && hasCarrylessMultiply()) {
        const qsizetype folded = n & ~qsizetype(15);
        crc = ~foldedCrc(p, size_t(folded), ~crc);
        p += folded;
        n -= folded;
    }
#endif
    return quint32(crc32_z(crc, p, z_size_t(n)));
}
