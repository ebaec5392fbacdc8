// The perpendiculars of a direction w as a plane lattice. The whole vectors n with n . w = 0
// are the points a*b2 + b*b1 of two basis vectors; once the basis is reduced (b1 as short as
// any, b2 the shortest beside it), the points of a box lie on a few long rows along b1, and
// from one point of a row to the next the squared length grows by a step that itself grows by
// a constant. (The rows are |w'| / |b1| apart, w' = w / the gcd of its components, the area of
// the lattice's cell over its base: a box of extent E across them meets at most
// E |b1| / |w'| + 1, the fewer the shorter b1, and the shortest has |b1|^2 <= |b1| |b2| <=
// 2/sqrt(3) |w'|; docs/lattice.md.) Listing every perpendicular of a box then costs a few additions per point, where
// walking n2 and the progressions of n3 (perpendiculars.h) costs divisions per n2: at wide
// bounds, where a box holds millions of points and each n2 only one or two, that is several
// times quicker. This header has the basis, the spans of its rows in a box and the solving of
// long rows; the walk itself is lattice_walk.h.
#pragma once

#include <cstdint>

#include "number_theory/number_theory.h"
#include "ranges.h"

namespace lotfuss {

// The b of the rows a, a + 1, a + 2, ... of a lattice whose points a*b2 + b*b1 lie in a box, row
// after row without a division: each end of the b of one component is floor(N / |b1_i|) of an N
// that grows by the same amount from one row to the next, so that its quotient and remainder
// move by a quotient and a remainder found once. (Rows by the million, most of them solved
// and kept, cost more in the six divisions of each than in the rest.)
struct RowSpans {
    // floor(N / d) of one N, held as N = q*d + r with 0 <= r < d, and what N grows by per row
    // as quotient and remainder alike.
    struct Quotient {
        std::int64_t q, r, d;    // the quotient, the remainder, the divisor (> 0)
        std::int64_t dq, dr;     // N's growth per row: dq*d + dr, 0 <= dr < d
    };
    Quotient fromLow[3];     // floor((a*b2_i - lo_i) / |b1_i|)
    Quotient toHigh[3];      // floor((hi_i - a*b2_i) / |b1_i|)
    const std::int64_t* b1;  // the step along a row, n = a*b2 + b*b1
    const std::int64_t* b2;  // the step from row to row
    const Range* box;        // the three ranges the points must lie in
    std::int64_t a;          // the row at hand
};

inline RowSpans::Quotient quotientOf(std::int64_t N, std::int64_t d, std::int64_t growth) {
    const std::int64_t q = floorDiv(N, d), dq = floorDiv(growth, d);
    return {q, N - q * d, d, dq, growth - dq * d};
}

// The spans of the rows from a on, of the lattice b1, b2 and the box (three ranges).
inline RowSpans rowSpansFrom(const std::int64_t b1[3], const std::int64_t b2[3], const Range box[3], std::int64_t a) {
    RowSpans spans{};
    spans.b1 = b1, spans.b2 = b2, spans.box = box, spans.a = a;
    for (int i = 0; i < 3; ++i) {
        if (b1[i] == 0) continue;
        const std::int64_t d = b1[i] < 0 ? -b1[i] : b1[i];
        spans.fromLow[i] = quotientOf(a * b2[i] - box[i].lo, d, b2[i]);
        spans.toHigh[i] = quotientOf(box[i].hi - a * b2[i], d, -b2[i]);
    }
    return spans;
}

// The b of the row at hand.
inline Range currentSpan(const RowSpans& spans) {
    Range bs{INT64_MIN / 4, INT64_MAX / 4};
    for (int i = 0; i < 3; ++i) {
        if (spans.b1[i] == 0) {
            // The component is a*b2_i all along the row: in the box or not (the range of a
            // already sees to that, but the span should not hang on it).
            const std::int64_t n = spans.a * spans.b2[i];
            if (n < spans.box[i].lo || n > spans.box[i].hi) return {1, 0};
            continue;
        }
        // b1_i > 0: b from ceil((lo - a*b2) / b1_i) to floor((hi - a*b2) / b1_i); b1_i < 0 the
        // other way round.
        const std::int64_t lo = spans.b1[i] > 0 ? -spans.fromLow[i].q : -spans.toHigh[i].q;
        const std::int64_t hi = spans.b1[i] > 0 ? spans.toHigh[i].q : spans.fromLow[i].q;
        bs = {std::max(bs.lo, lo), std::min(bs.hi, hi)};
    }
    return bs;
}

// The b of the row a alone: the points a*b2 + b*b1 within `box` (three ranges).
inline Range rowSpanOf(const std::int64_t b1[3], const std::int64_t b2[3], const Range box[3], std::int64_t a) {
    return currentSpan(rowSpansFrom(b1, b2, box, a));
}

// On by `rows` rows at once. (The products stay far below 2^63: the remainders' growth is below
// the divisor, a component of b1 (below 2^17), `rows` below the number of rows of a box, and the
// quotients' growth over them below the b of the box.)
inline void skipSpans(RowSpans& spans, std::int64_t rows) {
    auto grow = [rows](RowSpans::Quotient& x) {
        const std::int64_t r = x.r + x.dr * rows;
        x.q += x.dq * rows + r / x.d;
        x.r = r % x.d;
    };
    for (int i = 0; i < 3; ++i)
        if (spans.b1[i] != 0) grow(spans.fromLow[i]), grow(spans.toHigh[i]);
    spans.a += rows;
}

// On to the next row.
inline void nextSpan(RowSpans& spans) {
    auto grow = [](RowSpans::Quotient& x) {
        x.q += x.dq;
        x.r += x.dr;
        if (x.r >= x.d) x.r -= x.d, ++x.q;
    };
    for (int i = 0; i < 3; ++i)
        if (spans.b1[i] != 0) grow(spans.fromLow[i]), grow(spans.toHigh[i]);
    ++spans.a;
}

// Two vectors that span every whole n perpendicular to w, reduced: |b1| <= |b2| and
// |b1 . b2| <= |b1|^2 / 2. For w with 32-bit components, not 0.
struct LatticeBasis {
    std::int64_t b1[3];  // a shortest perpendicular
    std::int64_t b2[3];  // the shortest one beside it
};
LatticeBasis perpendicularBasis(std::int64_t w1, std::int64_t w2, std::int64_t w3);

// The points of whole length on a row a of the lattice, n = a*b2 + b*b1 with b running, come
// from Lagrange's identity |b1|^2*|n|^2 = Y^2 + a^2*|b2 x b1|^2, where Y = n . b1 =
// a*(b2 . b1) + |b1|^2*b: instead of walking the row, however long it is, they are solved for.
// Where b1 has a whole length s, |n| = m is whole exactly when (s*m - Y)(s*m + Y) =
// a^2*|b2 x b1|^2, and the points come from the divisors of that number. Where it has none,
// (Y, m) solves the equation Y^2 - |b1|^2*m^2 = -a^2*|b2 x b1|^2 (number_theory.h). All rows
// together are the conic Y^2 + |b2 x b1|^2*a^2 = |b1|^2*m^2, which where a Hilbert symbol
// forbids it has no point but 0 (a whole point is a p-adic one for every p, and the symbol at p
// is -1 exactly where there is none; docs/number_theory.md): then no row holds one (most
// lattices of the widest bounds, by the ten thousand rows each, are so). Where the square of a
// prime p divides both |b1|^2 and |b2 x b1|^2, p divides every Y (Y^2 = |b1|^2*m^2 -
// |b2 x b1|^2*a^2 is a multiple of p^2), and Y = p*Y' turns the conic into Y'^2 + (|b2 x b1|^2 / p^2)*a^2
// = (|b1|^2 / p^2)*m^2: the rows are solved in that form, whose equations have far fewer square
// roots to follow (a root of |b1|^2 modulo p^2 is any multiple of p, p of them).
struct SolvedRows {
    std::uint64_t b1Squared;  // |b1|^2
    std::int64_t s;           // the length of b1 where it is whole, else 0
    std::int64_t along;       // b2 . b1
    PrimePower cross[15];     // the prime factors of |b2 x b1|^2 / scale^2, the same for every row
    int crossCount;           // how many different ones
    bool solvable;            // b1 of no whole length: false where no row holds a point of whole length
    std::uint64_t pellD;      // |b1|^2 / scale^2, the D of the rows' equations
    std::int64_t scale;       // b1 of no whole length: the Y of the rows are scale times those of their equations (else 1)
    std::int64_t crossRoots;  // b1 of no whole length: the square roots of pellD modulo the odd primes of cross that
                              // do not divide it (2 for each where it is a square), which each row's equation follows
};

// Shared with the rows solved as equations and kept (pell_rows.h):
// Whether two bases are the same, component by component (std::equal on the arrays would call
// memcmp, which the row look-ups, made for every row of every box, spent a tenth of the time in).
inline bool sameBasis(const LatticeBasis& p, const LatticeBasis& q) {
    return p.b1[0] == q.b1[0] && p.b1[1] == q.b1[1] && p.b1[2] == q.b1[2] && p.b2[0] == q.b2[0] && p.b2[1] == q.b2[1] &&
           p.b2[2] == q.b2[2];
}
// What the rows of `basis` share, worked out again only when another basis comes (the boxes of
// one lattice come one after the other).
const SolvedRows& rowsOf(const LatticeBasis& basis);
// True where b1 has no whole length and the conic of all rows has no point (SolvedRows), so
// that no point of the lattice has a whole length, for a box of `rows` rows. Finding that out
// factors |b1|^2 and |b2 x b1|^2, which boxes of a few rows do not make up for: there it is
// told only where it is known already for the lattice.
bool withoutWholePoints(const LatticeBasis& basis, std::int64_t rows);
// The prime factors of a^2 * |b2 x b1|^2 (a != 0) into `primes`, ascending; returns how many.
int rowFactors(const SolvedRows& rows, std::int64_t a, PrimePower primes[30]);
// The same from the prime factors of |a| (ascending), where they are known.
int rowFactorsOf(const SolvedRows& rows, const PrimePower* ofA, int countA, PrimePower primes[30]);
// Writes the b within `bs` for which a*b2 + b*b1 has a whole length (in no useful order) to
// `out` and returns how many, for a row a other than 0 of a basis whose b1 has a whole length,
// from the divisors of a^2*|b2 x b1|^2; -1 if they are more than `room` or if those divisors up
// to its root are more than `most` (the row is then quicker to walk).
int wholeFromDivisors(const LatticeBasis& basis, std::int64_t a, Range bs, std::int64_t most, std::int64_t out[],
                      int room);

}  // namespace lotfuss
