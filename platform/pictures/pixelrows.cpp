/*
 * Copies blocks of 32-bit pixels with the widest routine the processor supports. PixelRowWays asks
 * the processor and lists the routines, Chosen keeps the first one for the life of the process,
 * and the two public copies drop empty blocks before calling through it. The AVX2 pair hands rows
 * of under eight pixels to the plain pair. The keyed routines leave the target as it was wherever
 * the source's low 24 bits equal the key, and differ only in how they select those pixels and
 * finish a row.
 */
#include "platform/pictures/pixelrows.h"

#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The wide routines carry their own target attribute, so the rest of the file is compiled for the
// baseline processor; they may run only after the check in PixelRowWays.
#define QUEL_PIXEL_VECTORS 1
#endif

namespace platform {

namespace {

template <class Pixel>
Pixel* RowAt(Pixel* first, ptrdiff_t stride, int row) {
    using Byte = std::conditional_t<std::is_const_v<Pixel>, const char, char>;
    // The stride counts bytes, so the pointer steps as char: stride 32 and row 2 give 64 bytes, 16
    // pixels on, where pixel arithmetic would go four times as far.
    return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(first) + stride * row);
}

// --- Any processor -------------------------------------------------------------------

void CopyRowsPlain(const PixelRows& block) {
    // Only the row's own pixels are copied; bytes between its end and the next stride stay
    // untouched in the target.
    const size_t bytes = static_cast<size_t>(block.count) * sizeof(uint32_t);
    for (int r = 0; r < block.rows; ++r) {
        std::memcpy(RowAt(block.to, block.tostride, r), RowAt(block.from, block.fromstride, r),
                    bytes);
    }
}

void CopyRowsKeyedPlain(const PixelRows& block, uint32_t key) {
#if defined(__SSE2__)
    // The source is masked before the compare but the key is not, so a key with any high bit set
    // would match no pixel.
    const __m128i mask = _mm_set1_epi32(static_cast<int>(kRgbMask));
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
#endif
    for (int r = 0; r < block.rows; ++r) {
        const uint32_t* from = RowAt(block.from, block.fromstride, r);
        uint32_t* to = RowAt(block.to, block.tostride, r);
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= block.count; i += 4) {
            const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            const __m128i canvas = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
            // A matching pixel becomes all ones in see, any other all zeros, and the and/andnot
            // pair picks canvas or source by it. With key 0x00FF00FF, source 0xFFFF00FF masks to
            // the key, so the canvas pixel stays.
            const __m128i see = _mm_cmpeq_epi32(_mm_and_si128(source, mask), keys);
            const __m128i out =
                _mm_or_si128(_mm_and_si128(see, canvas), _mm_andnot_si128(see, source));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), out);
        }
#endif
        // Finishes what the vectors left: of 10 pixels they take 0 to 7 and this takes 8 and 9.
        // Without SSE2 it does the whole row.
        for (; i < block.count; ++i) {
            if ((from[i] & kRgbMask) != key) to[i] = from[i];
        }
    }
}

#if QUEL_PIXEL_VECTORS

// --- Eight pixels at a time ------------------------------------------------------------
//
// A row's last eight pixels are copied as one more vector, over pixels the
// loop may have copied already: copying a pixel twice gives the same pixel,
// see-through or not, and no row ends in a one-by-one loop.

__attribute__((target("avx2"))) void CopyRowsAvx2(const PixelRows& block) {
    const int n = block.count;
    // The closing vector starts at n - 8, which in a shorter row would lie before its first pixel.
    if (n < 8) return CopyRowsPlain(block);
    for (int r = 0; r < block.rows; ++r) {
        const uint32_t* from = RowAt(block.from, block.fromstride, r);
        uint32_t* to = RowAt(block.to, block.tostride, r);
        for (int i = 0; i + 8 <= n; i += 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
        }
        // With n = 13 the loop copies pixels 0 to 7 and this vector copies 5 to 12.
        if (n % 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n - 8),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n - 8)));
        }
    }
}

__attribute__((target("avx2"))) inline void KeyedEightAvx2(const uint32_t* from, uint32_t* to,
                                                           __m256i mask, __m256i keys) {
    const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i canvas = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to));
    const __m256i see = _mm256_cmpeq_epi32(_mm256_and_si256(source, mask), keys);
    // The blend chooses byte by byte on each top bit; see holds whole pixels of ones or zeros, so
    // no pixel is mixed.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_blendv_epi8(source, canvas, see));
}

__attribute__((target("avx2"))) void CopyRowsKeyedAvx2(const PixelRows& block, uint32_t key) {
    const int n = block.count;
    if (n < 8) return CopyRowsKeyedPlain(block, key);
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(kRgbMask));
    const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
    for (int r = 0; r < block.rows; ++r) {
        const uint32_t* from = RowAt(block.from, block.fromstride, r);
        uint32_t* to = RowAt(block.to, block.tostride, r);
        for (int i = 0; i + 8 <= n; i += 8) KeyedEightAvx2(from + i, to + i, mask, keys);
        if (n % 8) KeyedEightAvx2(from + n - 8, to + n - 8, mask, keys);
    }
}

// --- Sixteen pixels at a time ----------------------------------------------------------
//
// A row's last part is loaded and stored under a mask: the pixels past the
// row are neither read nor written.

__attribute__((target("avx512f"))) void CopyRowsAvx512(const PixelRows& block) {
    const int n = block.count;
    // One bit for each leftover pixel: n = 37 leaves 5, giving 31, binary 11111. A multiple of 16
    // gives 0, and the tail is then skipped. Rows under 16 pixels are all tail, so no plain
    // fallback is needed.
    const auto last = static_cast<__mmask16>((1u << (n % 16)) - 1);
    for (int r = 0; r < block.rows; ++r) {
        const uint32_t* from = RowAt(block.from, block.fromstride, r);
        uint32_t* to = RowAt(block.to, block.tostride, r);
        int i = 0;
        for (; i + 16 <= n; i += 16) _mm512_storeu_si512(to + i, _mm512_loadu_si512(from + i));
        if (i < n) _mm512_mask_storeu_epi32(to + i, last, _mm512_maskz_loadu_epi32(last, from + i));
    }
}

__attribute__((target("avx512f"))) void CopyRowsKeyedAvx512(const PixelRows& block, uint32_t key) {
    const int n = block.count;
    const auto last = static_cast<__mmask16>((1u << (n % 16)) - 1);
    const __m512i mask = _mm512_set1_epi32(static_cast<int>(kRgbMask));
    const __m512i keys = _mm512_set1_epi32(static_cast<int>(key));
    for (int r = 0; r < block.rows; ++r) {
        const uint32_t* from = RowAt(block.from, block.fromstride, r);
        uint32_t* to = RowAt(block.to, block.tostride, r);
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m512i source = _mm512_loadu_si512(from + i);
            // The test is for unequal, the reverse of the narrower routines: set bits are the
            // pixels to write, so the target need not be loaded.
            const __mmask16 shown = _mm512_cmpneq_epi32_mask(_mm512_and_si512(source, mask), keys);
            _mm512_mask_storeu_epi32(to + i, shown, source);
        }
        if (i < n) {
            const __m512i source = _mm512_maskz_loadu_epi32(last, from + i);
            // Lanes past the row were loaded as zero, which differs from any key but 0; comparing
            // under last keeps their bits clear, or zeros would be stored beyond the row.
            const __mmask16 shown =
                _mm512_mask_cmpneq_epi32_mask(last, _mm512_and_si512(source, mask), keys);
            _mm512_mask_storeu_epi32(to + i, shown, source);
        }
    }
}

#endif  // QUEL_PIXEL_VECTORS

const PixelRowWay& Chosen() {
    // Set up on the first call, once even with several threads. The entry is copied out because
    // the vector is gone after this statement.
    static const PixelRowWay chosen = PixelRowWays().front();
    return chosen;
}

}  // namespace

std::vector<PixelRowWay> PixelRowWays() {
    std::vector<PixelRowWay> ways;
#if QUEL_PIXEL_VECTORS
    __builtin_cpu_init();
    // The order of the pushes is the preference, since Chosen takes the front.
    if (__builtin_cpu_supports("avx512f")) {
        ways.push_back({"avx512f", CopyRowsAvx512, CopyRowsKeyedAvx512});
    }
    if (__builtin_cpu_supports("avx2")) ways.push_back({"avx2", CopyRowsAvx2, CopyRowsKeyedAvx2});
#endif
    // Added on every processor, so the list is never empty and front() is valid.
    ways.push_back({"plain", CopyRowsPlain, CopyRowsKeyedPlain});
    return ways;
}

void CopyPixelRows(const PixelRows& block) {
    // The routines rely on this check: a negative count would turn into a huge size in the memcpy.
    if (block.rows > 0 && block.count > 0) Chosen().copy(block);
}

void CopyPixelRowsKeyed(const PixelRows& block, uint32_t key) {
    if (block.rows > 0 && block.count > 0) Chosen().keyed(block, key);
}

}  // namespace platform
