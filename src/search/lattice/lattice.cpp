// A reduced basis of the whole vectors perpendicular to w, what the rows of one basis share, and
// the points of whole length on its rows where they come from divisors (the others are solved
// and kept in pell_rows.cpp; row_points.cpp chooses the way).
#include "lattice/lattice.h"

#include <algorithm>
#include <utility>

#include "trace.h"
#include "tuning.h"

namespace lotfuss {

using std::int64_t;
using std::uint32_t;
using std::uint64_t;

namespace {

struct Vector {
    Int128 x, y, z;
};

Int128 dot(const Vector& u, const Vector& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

// The nearest whole number to p / q, q > 0, halves rounded up (1/2 gives 1, -1/2 gives 0).
Int128 nearestQuotient(Int128 p, Int128 q) {
    const Int128 twice = 2 * p + q, below = twice / (2 * q);
    return (twice % (2 * q) != 0 && twice < 0) ? below - 1 : below;
}

}  // namespace

LatticeBasis perpendicularBasis(int64_t w1, int64_t w2, int64_t w3) {
    Vector u, v;
    const int64_t d = greatestCommonDivisor(w2, w3);
    if (d == 0) {
        // w = (w1, 0, 0): n1 = 0 and n2, n3 free.
        u = {0, 1, 0};
        v = {0, 0, 1};
    } else {
        // With n1 = 0 the perpendiculars are the multiples of (0, w3, -w2) / d. Otherwise w1*n1
        // must be a multiple of d, so n1 a multiple of d / e with e = gcd(w1, d), and
        // (d/e, -(w1/e)*x, -(w1/e)*y) with (w2/d)*x + (w3/d)*y = 1 is such a perpendicular:
        // the two span them all. The second has components up to 2^62, and the reduction
        // below works with 128-bit sums.
        const int64_t e = greatestCommonDivisor(w1, d);
        int64_t x, y;
        extendedGcd(w2 / d, w3 / d, x, y);
        u = {0, w3 / d, -(w2 / d)};
        v = {d / e, Int128{-(w1 / e)} * x, Int128{-(w1 / e)} * y};
    }
    // Lagrange's reduction: take from the longer vector the nearest whole multiple of the shorter
    // until that multiple is 0. Each pass shortens the pair but one: where u . v is exactly
    // |u|^2 / 2, v - u is as long as v, but then u . (v - u) = -|u|^2 / 2, whose nearest multiple
    // is 0, so the next pass ends the loop. So it ends, and then |u| <= |v| and
    // |u . v| <= |u|^2 / 2.
    for (;;) {
        if (dot(u, u) > dot(v, v)) std::swap(u, v);
        const Int128 m = nearestQuotient(dot(u, v), dot(u, u));
        if (m == 0) break;
        v = {v.x - m * u.x, v.y - m * u.y, v.z - m * u.z};
    }
    // |u . v| <= |u|^2 / 2 <= |u| |v| / 2 puts the angle between them within 60..120 degrees, so
    // |u| |v| <= 2/sqrt(3) |u x v|, and u x v is +-w / gcd (below): |u| |v| is at most 2/sqrt(3)
    // times |w|, so both now fit 64 bits with room to spare (docs/lattice.md).
    return {{static_cast<int64_t>(u.x), static_cast<int64_t>(u.y), static_cast<int64_t>(u.z)},
            {static_cast<int64_t>(v.x), static_cast<int64_t>(v.y), static_cast<int64_t>(v.z)}};
}

namespace {

// What every row of `basis` shares; factors |b2 x b1|^2.
SolvedRows solvedRowsOf(const LatticeBasis& basis) {
    SolvedRows rows{};
    const std::int64_t* b1 = basis.b1;
    const std::int64_t* b2 = basis.b2;
    rows.b1Squared = squaredLength(b1[0], b1[1], b1[2]);
    rows.s = std::max<int64_t>(0, rootIfSquare(rows.b1Squared));
    rows.along = b2[0] * b1[0] + b2[1] * b1[1] + b2[2] * b1[2];
    // b2 x b1 is +-w divided by the common divisor of its components: it is perpendicular to the
    // plane n . w = 0, and as long as the area of the cell of the whole vectors in that plane,
    // which is |w| / gcd (docs/lattice.md). Below 2^32 each.
    const std::uint64_t cross = squaredLength(b2[1] * b1[2] - b2[2] * b1[1], b2[2] * b1[0] - b2[0] * b1[2],
                                              b2[0] * b1[1] - b2[1] * b1[0]);
    rows.crossCount = primeFactorsOf(cross, rows.cross);
    rows.solvable = true;
    rows.pellD = rows.b1Squared;
    rows.scale = 1;
    if (rows.s > 0) return rows;
    // With G = |b2 x b1|^2 and D = |b1|^2, the symbol (-G, D)_p at the odd primes of either
    // (at the other odd primes it is 1, and at 2 it is the product of all the others, by
    // Hilbert's product formula; docs/number_theory.md) tells whether the conic has points at
    // all: -1 at one of them, and it has none (number_theory.h).
    PrimePower ofD[15];
    const int countD = primeFactorsOf(rows.b1Squared, ofD);
    auto forbids = [&](std::uint64_t p) { return p != 2 && hilbertSymbolOfMinus(cross, rows.b1Squared, p) < 0; };
    for (int i = 0; i < countD; ++i) rows.solvable = rows.solvable && !forbids(ofD[i].prime);
    for (int i = 0; i < rows.crossCount; ++i) rows.solvable = rows.solvable && !forbids(rows.cross[i].prime);
    // The squares both share go (the symbols above are the same either way: (x, y)_p does not
    // change when x or y is divided by a square).
    int left = 0;
    for (int i = 0; i < rows.crossCount; ++i) {
        PrimePower q = rows.cross[i];
        // (p^2 wraps around 2^64 for a prime of |b2 x b1|^2 taken once, and is then not used.)
        const std::uint64_t square = q.prime * q.prime;
        for (; q.exponent >= 2 && rows.pellD % square == 0; q.exponent -= 2) {
            rows.pellD /= square;
            rows.scale *= static_cast<int64_t>(q.prime);
        }
        if (q.exponent > 0) rows.cross[left++] = q;
    }
    rows.crossCount = left;
    rows.crossRoots = 1;
    for (int i = 0; i < rows.crossCount; ++i) {
        const std::uint64_t p = rows.cross[i].prime;
        if (p != 2 && rows.pellD % p != 0 && powerModulo<Uint128>(rows.pellD % p, (p - 1) / 2, p) == 1) rows.crossRoots *= 2;
    }
    return rows;
}

// The same, for the basis at hand: the boxes of one lattice come one after the other.
LatticeBasis lastBasis{};
SolvedRows lastRows{};

// Whether lastRows are those of `basis`.
bool known(const LatticeBasis& basis) { return lastRows.b1Squared != 0 && sameBasis(basis, lastBasis); }

}  // namespace

const SolvedRows& rowsOf(const LatticeBasis& basis) {
    if (!known(basis)) {
        LOTFUSS_TRACE_STORE(basisRows, miss);
        LOTFUSS_TRACE_WAY(factoring);
        lastRows = solvedRowsOf(basis);
        lastBasis = basis;
    } else {
        LOTFUSS_TRACE_STORE(basisRows, hit);
    }
    return lastRows;
}

bool withoutWholePoints(const LatticeBasis& basis, int64_t rows) {
    return (known(basis) || rows >= kSievedRowsFrom) && !rowsOf(basis).solvable;
}

int rowFactors(const SolvedRows& rows, int64_t a, PrimePower primes[30]) {
    PrimePower ofA[15];
    return rowFactorsOf(rows, ofA, primeFactorsOf(static_cast<std::uint64_t>(a < 0 ? -a : a), ofA), primes);
}

int rowFactorsOf(const SolvedRows& rows, const PrimePower* ofA, int countA, PrimePower primes[30]) {
    int count = 0;
    for (int i = 0, j = 0; i < countA || j < rows.crossCount;) {
        if (j == rows.crossCount || (i < countA && ofA[i].prime < rows.cross[j].prime))
            primes[count++] = {ofA[i].prime, 2 * ofA[i++].exponent};
        else if (i == countA || rows.cross[j].prime < ofA[i].prime)
            primes[count++] = rows.cross[j++];
        else
            primes[count++] = {ofA[i].prime, 2 * ofA[i++].exponent + rows.cross[j++].exponent};
    }
    return count;
}

int wholeFromDivisors(const LatticeBasis& basis, int64_t a, Range bs, int64_t most, int64_t out[], int room) {
    LOTFUSS_EXPECT(a != 0 && rootIfSquare(squaredLength(basis.b1[0], basis.b1[1], basis.b1[2])) > 0);
    const SolvedRows& rows = rowsOf(basis);
    PrimePower primes[30];
    const int count = rowFactors(rows, a, primes);
    Uint128 divisors = 1;
    for (int i = 0; i < count; ++i) divisors *= static_cast<unsigned>(primes[i].exponent + 1);
    if (divisors / 2 > static_cast<Uint128>(most)) return -1;
    // Within the bounds s^2*|n|^2 stays below 2^100; a row beyond that holds no point of them.
    Uint128 product = 1;
    for (int i = 0; i < count; ++i)
        for (int e = 0; e < primes[i].exponent; ++e) {
            if (product > (Uint128{1} << 100) / primes[i].prime) return 0;
            product *= primes[i].prime;
        }

    const Int128 s = rows.s, along = Int128{a} * rows.along;  // Y at b = 0
    int found = 0;
    bool full = false;
    // Each divisor d up to the root, with e = product / d: s*m = (d + e) / 2 and Y = +-(e - d) / 2,
    // so d and e must be both odd or both even, s must divide s*m, and Y - along must be a
    // multiple of s^2 whose quotient b lies within bs.
    auto tryDivisor = [&](Uint128 d) {
        const Uint128 e = product / d;
        if (((d ^ e) & 1) != 0 || (d + e) / 2 % static_cast<Uint128>(s) != 0) return;
        const Int128 half = static_cast<Int128>((e - d) / 2);
        for (Int128 y : {-half, half}) {
            const Int128 rest = y - along;
            if (rest % (s * s) == 0 && bs.lo <= rest / (s * s) && rest / (s * s) <= bs.hi) {
                if (found == room) {
                    full = true;
                    return;
                }
                out[found++] = static_cast<int64_t>(rest / (s * s));
            }
            if (half == 0) break;
        }
    };
    // The divisors, one prime's exponent after another; a partial product past the root only
    // grows.
    auto walk = [&](auto& self, int i, Uint128 d) -> void {
        if (full || d > product / d) return;
        if (i == count) {
            tryDivisor(d);
            return;
        }
        for (int e = 0; e <= primes[i].exponent && d <= product / d; ++e, d *= primes[i].prime) self(self, i + 1, d);
    };
    walk(walk, 0, 1);
    return full ? -1 : found;
}

}  // namespace lotfuss
