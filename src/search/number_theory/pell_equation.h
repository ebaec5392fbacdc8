// The equation x^2 - D*y^2 = -N in whole numbers: every solution up to a largest y, from the
// square roots of D modulo N and the continued fractions that follow each of them.
#pragma once

#include <cstdint>

#include "number_theory/number_theory.h"

namespace lotfuss {

// A solution of x^2 - D*y^2 = -N.
struct PellSolution {
    std::int64_t x;  // may be negative
    std::int64_t y;  // at least 1
};

// Writes every (x, y) with x^2 - D*y^2 = -N and 1 <= y <= yMax to `out`, ordered by y and then
// x, and returns how many there are; -1 where it gives up: more than `room` of them, or too
// many square roots of D modulo N to follow. (An N beyond D*yMax^2, below 2^100, has none.)
// With `primeTo`, only those whose common divisor of x and y has none with it. For
// 2 <= D < 2^32 not a square, N >= 1 given by its prime factors (ascending, each once) and
// yMax < 2^34.
int negativePellSolutions(std::uint64_t D, const PrimePower* primes, int count, std::int64_t yMax, PellSolution out[],
                          int room, std::uint64_t primeTo = 1);

// (D - z^2) / m, the Q before the first step of the continued fraction (P + sqrt D) / m with
// P = -z, exactly, where z^2 passes 2^128: for m dividing z^2 - D, 2^64 <= m < 2^101, |z| <= m/2
// and D < 2^64. (The solver's own; declared for its tests.)
Int128 exactQBefore(Int128 z, Uint128 D, Uint128 m);

}  // namespace lotfuss
