#include "rt/files/Crc32.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MARBEK_CRC32_FOLDING 1
#include <immintrin.h>
#endif

namespace rt {

namespace {

uint32_t tableCrc(uint32_t crc, const uint8_t* data, size_t size) {
    while (size > 0) {
        const auto n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = static_cast<uint32_t>(::crc32(crc, data, n));
        data += n;
        size -= n;
    }
    return crc;
}

#ifdef MARBEK_CRC32_FOLDING

#define MARBEK_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

MARBEK_FOLD_TARGET inline __m128i load(const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Carries `acc` 128 bits forward (by the constants k) and adds `next`.
MARBEK_FOLD_TARGET inline __m128i fold(__m128i acc, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// Carry-less folding of the reflected CRC-32 polynomial 0x04C11DB7: four
// 128-bit lanes are carried forward 512 bits a step, folded into one, that
// one into 64 bits, and reduced to 32 bits by Barrett's method. `crc` is the
// running remainder (not inverted); `size` is a multiple of 16, at least 64.
MARBEK_FOLD_TARGET uint32_t foldCrc(uint32_t crc, const uint8_t* p, size_t size) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596LL, 0x0154442bd4LL);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009eLL, 0x01751997d0LL);
    const __m128i k5k0 = _mm_set_epi64x(0, 0x0163cd6124LL);
    const __m128i poly = _mm_set_epi64x(0x01f7011641LL, 0x01db710641LL);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = load(p), x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    p += 64;
    size -= 64;

    while (size >= 64) {
        x1 = fold(x1, k1k2, load(p));
        x2 = fold(x2, k1k2, load(p + 16));
        x3 = fold(x3, k1k2, load(p + 32));
        x4 = fold(x4, k1k2, load(p + 48));
        p += 64;
        size -= 64;
    }

    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    while (size >= 16) {
        x1 = fold(x1, k3k4, load(p));
        p += 16;
        size -= 16;
    }

    // 128 bits to 64.
    __m128i x = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x);
    x = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, low32);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k5k0, 0x00), x);

    // Barrett reduction to 32 bits.
    x = _mm_and_si128(x1, low32);
    x = _mm_clmulepi64_si128(x, poly, 0x10);
    x = _mm_and_si128(x, low32);
    x = _mm_clmulepi64_si128(x, poly, 0x00);
    x1 = _mm_xor_si128(x1, x);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool canFold() {
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

#endif

}  // namespace

uint32_t crc32Update(uint32_t crc, const uint8_t* data, size_t size) {
    if (!data || size == 0) return crc;
#ifdef MARBEK_CRC32_FOLDING
    if (size >= 64 && canFold()) {
        const size_t folded = size & ~size_t(15);
        crc = ~foldCrc(~crc, data, folded);
        data += folded;
        size -= folded;
    }
#endif
    return tableCrc(crc, data, size);
}

}  // namespace rt
