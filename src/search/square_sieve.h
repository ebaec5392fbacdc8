// Which points of a long row of perpendiculars may have a whole length, 64 at a time: the walks
// of rows (lattice.h, perpendiculars.h) try only those for a square.
#pragma once

#include <bit>
#include <cstdint>

#include "pulse.h"

// The points first + b*along (b = 0, 1, 2, ...) of one long row of perpendiculars whose squared
// length may be a square: that length is a quadratic in b, a square is a square modulo 64, 63,
// 65 and 11 too, and all but about 1 in 120 of the b fail one of these, which bit masks tell for
// 64 b at a time; only the others need to be tried for a square.
constexpr int kSieveModuli = 4;
struct RowSieve {
    std::uint64_t mayBe[kSieveModuli][3];  // per modulus m, bit j set if b = j (mod m) may give a square, j < m + 64
    std::uint32_t modulus[kSieveModuli];   // the moduli
    std::uint32_t offset[kSieveModuli];    // the first b of the next block, modulo each
};

// The sieve of the row from `first` along `along`.
RowSieve rowSieveOf(const std::int64_t first[3], const std::int64_t along[3]);

// The next 64 b of the row, from the first on: bit j set if the b j after the block's first may
// give a square.
inline std::uint64_t nextSievedBlock(RowSieve& sieve) {
    std::uint64_t mayBe = ~std::uint64_t{0};
    for (int i = 0; i < kSieveModuli; ++i) {
        const std::uint32_t at = sieve.offset[i], word = at / 64, shift = at % 64;
        const std::uint64_t* bits = sieve.mayBe[i];
        mayBe &= shift == 0 ? bits[word] : (bits[word] >> shift) | (bits[word + 1] << (64 - shift));
        sieve.offset[i] = (at + 64) % sieve.modulus[i];
    }
    return mayBe;
}

// Hands each j in 0 .. points - 1 whose point first + j*along the sieve lets through to
// `tryPoint`, in ascending order, until it returns false; false if it did.
template <typename Try>
bool forEachSievedPoint(const std::int64_t first[3], const std::int64_t along[3], std::int64_t points, Try&& tryPoint) {
    RowSieve sieve = rowSieveOf(first, along);
    for (std::int64_t block = 0; block < points; block += 64) {
        // A row can be long (2^32 points take some seconds): the pulse hears of every block, so
        // that output waiting meanwhile is handed on.
        beat(64);
        std::uint64_t mayBe = nextSievedBlock(sieve);
        if (points - 1 - block < 63) mayBe &= (std::uint64_t{2} << (points - 1 - block)) - 1;
        for (; mayBe; mayBe &= mayBe - 1)
            if (!tryPoint(block + std::countr_zero(mayBe))) return false;
    }
    return true;
}
