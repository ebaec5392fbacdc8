// The perpendiculars of a direction w as a plane lattice. The whole vectors n with n . w = 0
// are the points a*b2 + b*b1 of two basis vectors; once the basis is reduced (b1 as short as
// any, b2 the shortest beside it), the points of a box lie on a few long rows along b1, and
// from one point of a row to the next the squared length grows by a step that itself grows by
// a constant. Listing every perpendicular of a box then costs a few additions per point, where
// walking n2 and the progressions of n3 (perpendiculars.h) costs divisions per n2: at wide
// bounds, where a box holds millions of points and each n2 only one or two, that is several
// times quicker. The points come in no useful order; the cache sorts what it keeps.
#pragma once

#include <cstdint>

#include "cache_sizes.h"
#include "number_theory.h"
#include "perpendiculars.h"
#include "pulse.h"
#include "ranges.h"
#include "square_sieve.h"

// The b of the rows a, a + 1, a + 2, ... of a lattice whose points a*b2 + b*b1 lie in a box, row
// after row without a division: each end of the b of one component is floor(N / |b1_i|) of an N
// that grows by the same amount from one row to the next, so that its quotient and remainder
// move by a quotient and a remainder found once. (Rows by the million, most of them solved
// and kept, cost more in the six divisions of each than in the rest.)
struct RowSpans {
    // floor(N / d) of one N, kept as N = q*d + r with 0 <= r < d, and what N grows by per row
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
// forbids it has no point but 0: then no row holds one (most lattices of the widest bounds, by
// the ten thousand rows each, are so). Where the square of a prime p divides both |b1|^2 and
// |b2 x b1|^2, p divides every Y, and Y = p*Y' turns the conic into Y'^2 + (|b2 x b1|^2 / p^2)*a^2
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
};

// Shared by the two files of the rows (lattice.cpp, the rows from divisors; kept_rows.cpp, the
// rows solved as equations and kept):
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
// The b within `bs` of the row a (not 0) whose points have a whole length, where b1 has none
// (solved and kept); -1 where the row must be walked, or where they are more than `room`.
int pellOnRow(const LatticeBasis& basis, std::int64_t a, Range bs, std::int64_t out[], int room);

// Writes the b within `bs` for which a*b2 + b*b1 has a whole length (in no useful order) to
// `out` and returns how many, for a row a other than 0, where b1 has a whole length or
// |b1|^2 < kLongPellRowsBelow; -1 if they are more than `room`, if the divisors of a^2*|b2 x b1|^2
// up to its root are more than `most` (the row is then quicker to walk), or if the equation is
// beyond what its solver takes on. What the rows of one basis share (SolvedRows) is worked
// out once for the basis at hand, and the rows whose b1 has no whole length are kept.
int wholeOnRow(const LatticeBasis& basis, std::int64_t a, Range bs, std::int64_t most, std::int64_t out[], int room);

// Where the row a of `basis`, whose b1 has no whole length, is solved and kept: how many points
// of whole length the whole row holds (-1: too many, the row is walked); else kRowNotKept.
constexpr int kRowNotKept = -2;
int keptRowCount(const LatticeBasis& basis, std::int64_t a);

// The first row from a to `last` of `basis` that is not known to be kept without a point of
// whole length (last + 1 if none): the rows that keptRowCount, or solving, found with none are
// marked, for the lattice met last, up to |a| < kNotedRows. (At wide bounds a direction's boxes
// by the thousand cross the same few hundred rows, nearly all of them without a point.)
std::int64_t nextRowWithPoints(const LatticeBasis& basis, std::int64_t a, std::int64_t last);

// The same within bits by |a|, `places` of them: the first a from a to `last` whose |a| is at
// least `places` or whose bit is clear, else last + 1.
std::int64_t firstUnmarkedRow(const std::uint64_t marks[], std::uint64_t places, std::int64_t a, std::int64_t last);

// Visits every direction n that forEachPerpendicular visits (n perpendicular to w with n1, n2
// and n3 in their ranges, n2 != n3, neither of them a component of w, a whole length), but in
// no useful order. Stops when `visit` returns false, and then returns false itself; where the
// box holds more points (each row counting one more) than `budget`, it visits none, counts them
// off there until it runs out (so that `*budget` < 0 tells) and returns false. w1 != 0.
// `outer`, where given, is a box (three ranges) around this one that the caller walks too: a row
// long there is solved for here however short it is here, since it is solved once and kept.
template <typename Visit>
bool forEachPerpendicularInLattice(std::int64_t w1, std::int64_t w2, std::int64_t w3, Range n1s, Range n2s,
                                   Range n3s, Visit&& visit, std::int64_t* budget = nullptr,
                                   const Range* outer = nullptr) {
    if (n1s.lo > n1s.hi || n2s.lo > n2s.hi || n3s.lo > n3s.hi) return true;
    const LatticeBasis basis = perpendicularBasis(w1, w2, w3);
    const std::int64_t* b1 = basis.b1;
    const std::int64_t* b2 = basis.b2;
    const Range box[3] = {n1s, n2s, n3s};
    // n = a*b2 + b*b1 gives n x b1 = a * (b2 x b1): each component of n x b1, a linear form in
    // n, bounds a over the box wherever b2 x b1 (a multiple of w) has a component other than 0.
    const std::int64_t c[3] = {b2[1] * b1[2] - b2[2] * b1[1], b2[2] * b1[0] - b2[0] * b1[2],
                               b2[0] * b1[1] - b2[1] * b1[0]};
    Range as{INT64_MIN / 4, INT64_MAX / 4};
    for (int i = 0; i < 3; ++i) {
        if (c[i] == 0) continue;
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // (n x b1)_i = n_j * b1_k - n_k * b1_j, below 2^50 for 32-bit n.
        const Range left = productsOf(box[j], {b1[k], b1[k]});
        const Range right = productsOf(box[k], {b1[j], b1[j]});
        as = solveMultiple(c[i], Wide{left.lo} - right.hi, Wide{left.hi} - right.lo, as);
    }
    if (as.lo > as.hi) return true;
    // The rows are counted before any is walked, which costs little beside walking them: where
    // the budget does not reach, the caller learns so at once.
    // Long rows other than the one through 0 are solved for (SolvedRows), which costs about as
    // much as a short row; the prime factors that all rows share are found once, when the
    // first such row comes. The row through 0 holds the multiples of b1: where b1 has no whole
    // length, no point of it has one but 0, which never serves (n2 = n3), so it is left out.
    const std::uint64_t b1Squared = squaredLength(b1[0], b1[1], b1[2]);
    const bool squareB1 = rootIfSquare(b1Squared) > 0;
    // (A copy: handing `basis` itself to a function the compiler cannot see into cost the sieved
    // walks below 2 % more instructions, measured.)
    if (!squareB1 && withoutWholePoints(LatticeBasis{basis}, as.hi - as.lo + 1)) return true;
    // A row solved before (for another box of the same lattice) is kept, and then taken from
    // there however short it is. Where |b1|^2 reaches kPellRowsBelow, the rows are many and
    // short (some 700 of a few thousand points each at -1545548464..30858509), which the sieve
    // passes quicker than they are solved or looked up, since few come back: only rows from
    // kLongPellRowFrom points on are solved there, and only they are looked up. (At the widest
    // bounds such rows hold a million points each, which the sieve took a tenth of a
    // millisecond for.) A row counts as long where it is long in the outer box: the boxes of
    // the larger k at the widest bounds hold thousands of rows each, a fraction of the length
    // they have in the box of k = 1, which solves them anyway.
    const bool pellRows = !squareB1 && b1Squared < kLongPellRowsBelow;
    const bool shortB1 = b1Squared < kPellRowsBelow;
    const std::int64_t pellFrom = shortB1 ? kPellRowFrom : kLongPellRowFrom;
    // (The span in the outer box costs divisions, and is asked for only where the row is short
    // here.)
    auto longRow = [&](std::int64_t a, Range bs) {
        if (bs.hi - bs.lo >= pellFrom) return true;
        if (!outer) return false;
        const Range there = rowSpanOf(b1, b2, outer, a);
        return there.hi - there.lo >= pellFrom;
    };
    auto keptCount = [&](std::int64_t a, Range bs) {
        const bool asked = a != 0 && bs.lo <= bs.hi && (shortB1 || longRow(a, bs));
        return pellRows && asked ? keptRowCount(basis, a) : kRowNotKept;
    };
    auto solved = [&](std::int64_t a, Range bs, bool kept) {
        if (a == 0) return false;
        if (squareB1) return bs.hi - bs.lo >= kSquareRowFrom;
        return pellRows && (kept || longRow(a, bs));
    };
    // Where b1 has a whole length, the row through 0 still holds none that serves if n2 and n3
    // are equal all along it, or one of them is 0 all along it and w has a component 0 (w2 = 0
    // gives b1 = (0, 0, 1), whose row has n2 = 0 = w2 for each of its up to 2^32 points).
    const bool zeroRowServes =
        squareB1 && b1[1] != b1[2] && !((b1[1] == 0 || b1[2] == 0) && (w2 == 0 || w3 == 0));
    auto empty = [&](std::int64_t a, Range bs) { return bs.lo > bs.hi || (a == 0 && !zeroRowServes); };
    // Solving a row costs about as much as walking kPellRowCost points, once: a shorter row
    // counts what walking it would cost, so that a box counts no more than before its rows
    // were solved for.
    auto solvedCost = [&](Range bs, bool kept) {
        if (squareB1) return kSquareRowCost;
        return kept ? std::int64_t{2} : std::min(kPellRowCost, 2 + (bs.hi - bs.lo));
    };
    // After a kept row without a point of whole length, the rows after it known to have none
    // either are passed in one step; returns how many, with `a` and `spans` at the last of them.
    // (Each counts as a kept row, even the odd one whose span in this box is empty.)
    auto passRowsWithout = [&](std::int64_t& a, RowSpans& spans) {
        const std::int64_t passed = nextRowWithPoints(basis, a + 1, as.hi) - (a + 1);
        if (passed > 0) skipSpans(spans, passed), a += passed;
        return passed;
    };
    if (budget) {
        RowSpans spans = rowSpansFrom(b1, b2, box, as.lo);
        for (std::int64_t a = as.lo; a <= as.hi; ++a, nextSpan(spans)) {
            const Range bs = currentSpan(spans);
            const int count = keptCount(a, bs);
            const bool kept = count != kRowNotKept;
            const std::int64_t cost = empty(a, bs) ? 1 : solved(a, bs, kept) ? solvedCost(bs, kept) : 2 + (bs.hi - bs.lo);
            if ((*budget -= cost) < 0) return false;
            if (count == 0 && (*budget -= solvedCost(bs, true) * passRowsWithout(a, spans)) < 0) return false;
        }
    }
    // A row's sieve costs it only some remainders once the windows of its residues are made,
    // which the rows of one lattice share: rows of a hundred points or so then pass through it
    // quicker than point by point (where |b1| is long, a box holds several hundred rows of a
    // few thousand points each). Making the windows of every residue costs about as much as
    // sieving 40,000 points, though, which a box of a hundred short rows does not make up for
    // (-893689212..2487300 meets some 13,000 such lattices a second): there only long rows are
    // sieved.
    const std::int64_t sievedFrom = as.hi - as.lo + 1 >= kSievedRowsFrom ? kSievedRowFrom : kFewSievedRowFrom;
    // n2 and n3 must differ from each other and from the components of w.
    auto serves = [&](std::int64_t n2, std::int64_t n3) {
        return n2 != n3 && n2 != w1 && n2 != w2 && n2 != w3 && n3 != w1 && n3 != w2 && n3 != w3;
    };
    RowSpans spans = rowSpansFrom(b1, b2, box, as.lo);
    for (std::int64_t a = as.lo; a <= as.hi; ++a, nextSpan(spans)) {
        const Range bs = currentSpan(spans);
        const int count = keptCount(a, bs);
        const bool kept = count != kRowNotKept;
        if (solved(a, bs, kept)) {
            beat(solvedCost(bs, kept));
            // A kept row with no point of whole length has none in this box either: it needs
            // no second look-up for its solutions, and nor do the rows like it that follow.
            if (count == 0) {
                beat(solvedCost(bs, true) * passRowsWithout(a, spans));
                continue;
            }
            std::int64_t bsFound[kSquareRowRoom];
            const int found = wholeOnRow(basis, a, bs, std::max<std::int64_t>(64, (bs.hi - bs.lo) / 8), bsFound,
                                         kSquareRowRoom);
            if (found >= 0) {
                for (int i = 0; i < found; ++i) {
                    const std::int64_t b = bsFound[i];
                    const std::int64_t n1 = a * b2[0] + b * b1[0], n2 = a * b2[1] + b * b1[1], n3 = a * b2[2] + b * b1[2];
                    if (!serves(n2, n3)) continue;
                    if (!visit(Perpendicular{n1, n2, n3, rootIfSquare(squaredLength(n1, n2, n3))})) return false;
                }
                continue;
            }
            // Too many divisors, points or roots: the row is walked.
        }
        beat(empty(a, bs) ? 1 : 2 + (bs.hi - bs.lo));
        if (empty(a, bs)) continue;
        const std::int64_t first[3] = {a * b2[0] + bs.lo * b1[0], a * b2[1] + bs.lo * b1[1], a * b2[2] + bs.lo * b1[2]};
        if (bs.hi - bs.lo >= sievedFrom) {
            const RowSieve sieve = latticeRowSieveOf(b1, b2, a, bs.lo);
            const bool whole = forEachSievedPoint(sieve, bs.hi - bs.lo + 1, [&](std::int64_t j) {
                const std::int64_t b = bs.lo + j;
                const std::int64_t n1 = a * b2[0] + b * b1[0], n2 = a * b2[1] + b * b1[1], n3 = a * b2[2] + b * b1[2];
                const std::int64_t root = rootIfSquare(squaredLength(n1, n2, n3));
                return root < 0 || !serves(n2, n3) || visit(Perpendicular{n1, n2, n3, root});
            });
            if (!whole) return false;
            continue;
        }
        // |n + b1|^2 = |n|^2 + (2 n.b1 + |b1|^2), and that step grows by 2 |b1|^2 from point
        // to point. The sums may wrap around 2^64 on the way, but each squared length itself
        // is below 2^64, so it comes out exact.
        std::uint64_t squared = squaredLength(first[0], first[1], first[2]);
        std::uint64_t step = 2 * static_cast<std::uint64_t>(first[0] * b1[0] + first[1] * b1[1] + first[2] * b1[2]) + b1Squared;
        for (std::int64_t b = bs.lo; b <= bs.hi; ++b, squared += step, step += 2 * b1Squared) {
            const std::int64_t root = rootIfSquare(squared);
            if (root < 0) continue;
            const std::int64_t n1 = a * b2[0] + b * b1[0], n2 = a * b2[1] + b * b1[1], n3 = a * b2[2] + b * b1[2];
            if (!serves(n2, n3)) continue;
            if (!visit(Perpendicular{n1, n2, n3, root})) return false;
        }
    }
    return true;
}
