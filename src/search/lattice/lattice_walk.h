// Walking the lattice of the perpendiculars of one direction (lattice.h) through a box: row by
// row along b1, the long rows solved for instead of walked (lattice.h, pell_rows.h), the others
// sieved by squares (square_sieve.h) or stepped through by their growing squared lengths. This
// is how the cache of the interval search lists a direction's perpendiculars.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "lattice/lattice.h"
#include "lattice/pell_rows.h"
#include "lattice/perpendiculars.h"
#include "lattice/row_points.h"
#include "lattice/square_sieve.h"
#include "number_theory/number_theory.h"
#include "pulse.h"
#include "ranges.h"
#include "trace.h"
#include "tuning.h"

namespace lotfuss {

// The rows of one lattice that cross a box, and how each of them is taken: what the count of a
// box (against a budget) and its walk share.
struct LatticeRows {
    std::int64_t w1, w2, w3;    // the direction
    const LatticeBasis* basis;  // its lattice's reduced basis
    Range box[3];               // the ranges of n1, n2 and n3
    const Range* outer;         // a box around this one that the caller walks too, or null
    Range as;                   // the rows a that cross the box
    std::uint64_t b1Squared;    // |b1|^2
    bool squareB1;              // b1 has a whole length: long rows are solved from divisors
    bool pellRows;              // b1 has none, and long rows are solved as equations
    bool shortB1;               // |b1|^2 below kPellRowsBelow: every row is looked up as kept or not
    std::int64_t pellFrom;      // the length from which a row counts as long
    bool zeroRowServes;         // the row through 0 may hold a point that serves
    bool withoutPoints;         // no row of the box holds a point that serves
};

// The rows a of `basis` that cross `box` (three ranges); empty where none does.
inline Range rowsAcross(const LatticeBasis& basis, const Range box[3]) {
    const std::int64_t* b1 = basis.b1;
    const std::int64_t* b2 = basis.b2;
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
        as = solveMultiple(c[i], Int128{left.lo} - right.hi, Int128{left.hi} - right.lo, as);
    }
    return as;
}

// The rows of `basis`, the lattice of w, across the box n1s, n2s, n3s (within `outer` where
// given), and how each is taken. For boxes that are not empty; the record points to `basis`,
// which must outlive it.
inline LatticeRows latticeRowsOf(const LatticeBasis& basis, std::int64_t w1, std::int64_t w2, std::int64_t w3, Range n1s,
                                 Range n2s, Range n3s, const Range* outer) {
    LatticeRows rows{};
    rows.w1 = w1, rows.w2 = w2, rows.w3 = w3, rows.outer = outer;
    rows.basis = &basis;
    rows.box[0] = n1s, rows.box[1] = n2s, rows.box[2] = n3s;
    const std::int64_t* b1 = basis.b1;
    rows.as = rowsAcross(basis, rows.box);
    if (rows.as.lo > rows.as.hi) {
        rows.withoutPoints = true;
        return rows;
    }
    // Long rows other than the one through 0 are solved for (SolvedRows), which costs about as
    // much as a short row; the prime factors that all rows share are found once, when the
    // first such row comes. The row through 0 holds the multiples of b1: where b1 has no whole
    // length, no point of it has one but 0, which never serves (n2 = n3), so it is left out.
    rows.b1Squared = squaredLength(b1[0], b1[1], b1[2]);
    rows.squareB1 = rootIfSquare(rows.b1Squared) > 0;
    // (A copy: handing `basis` itself to a function the compiler cannot see into cost the sieved
    // walks 2 % more instructions, measured.)
    rows.withoutPoints =
        !rows.squareB1 && withoutWholePoints(LatticeBasis{basis}, rows.as.hi - rows.as.lo + 1);
    // A row solved before (for another box of the same lattice) is kept, and then taken from
    // there however short it is. Where |b1|^2 reaches kPellRowsBelow, the rows are many and
    // short (some 700 of a few thousand points each at -1545548464..30858509), which the sieve
    // passes quicker than they are solved or looked up, since few come back: only rows from
    // kLongPellRowFrom points on are solved there, and only they are looked up. (At the widest
    // bounds such rows hold a million points each, which the sieve took a tenth of a
    // millisecond for.) A row counts as long where it is long in the outer box: the boxes of
    // the larger k at the widest bounds hold thousands of rows each, a fraction of the length
    // they have in the box of k = 1, which solves them anyway.
    // The rows of every b1 without a whole length can be solved: |b1|^2 < 2^32 for each
    // direction of 32-bit components (docs/lattice.md), which the solver's sizes are made for.
    rows.pellRows = !rows.squareB1;
    rows.shortB1 = rows.b1Squared < kPellRowsBelow;
    rows.pellFrom = rows.shortB1 ? kPellRowFrom : kLongPellRowFrom;
    // Where each row's equation has many square roots to follow, solving a row costs as many
    // continued fractions: only the longer rows are solved. (Known where the box has rows
    // enough for withoutWholePoints to have factored what they share; smaller boxes take the
    // length as it is.)
    if (!rows.shortB1 && rows.as.hi - rows.as.lo + 1 >= kSievedRowsFrom)
        rows.pellFrom *= std::max<std::int64_t>(1, rowsOf(basis).crossRoots / kLongPellRowRoots);
    // Where b1 has a whole length, the row through 0 still holds none that serves if n2 and n3
    // are equal all along it, or one of them is 0 all along it and w has a component 0 (w2 = 0
    // gives b1 = (0, 0, 1), whose row has n2 = 0 = w2 for each of its up to 2^32 points).
    rows.zeroRowServes = rows.squareB1 && b1[1] != b1[2] && !((b1[1] == 0 || b1[2] == 0) && (w2 == 0 || w3 == 0));
    return rows;
}

// Whether the row a, whose b in this box are `bs`, is long. (The span in the outer box costs
// divisions, and is asked for only where the row is short here.)
inline bool longRow(const LatticeRows& rows, std::int64_t a, Range bs) {
    if (bs.hi - bs.lo >= rows.pellFrom) return true;
    if (!rows.outer) return false;
    const Range there = rowSpanOf(rows.basis->b1, rows.basis->b2, rows.outer, a);
    return there.hi - there.lo >= rows.pellFrom;
}

// How many points of whole length the row a holds where it is solved and kept (-1: too many),
// for the rows that are looked up; else nothing.
inline std::optional<int> keptCount(const LatticeRows& rows, std::int64_t a, Range bs) {
    const bool asked = a != 0 && bs.lo <= bs.hi && (rows.shortB1 || longRow(rows, a, bs));
    return rows.pellRows && asked ? keptRowCount(*rows.basis, a) : std::nullopt;
}

// Whether the row a is solved for rather than walked (`kept`: it is solved and kept already).
inline bool solvedFor(const LatticeRows& rows, std::int64_t a, Range bs, bool kept) {
    if (a == 0) return false;
    if (rows.squareB1) return bs.hi - bs.lo >= kSquareRowFrom;
    return rows.pellRows && (kept || longRow(rows, a, bs));
}

// Whether the row a holds no point that serves in the box, without a look at its points.
inline bool emptyRow(const LatticeRows& rows, std::int64_t a, Range bs) {
    return bs.lo > bs.hi || (a == 0 && !rows.zeroRowServes);
}

// Solving a row costs about as much as walking kPellRowCost points, once: a shorter row counts
// what walking it would cost, so that a box counts no more than before its rows were solved for.
inline std::int64_t solvedCost(const LatticeRows& rows, Range bs, bool kept) {
    if (rows.squareB1) return kSquareRowCost;
    return kept ? std::int64_t{2} : std::min(kPellRowCost, 2 + (bs.hi - bs.lo));
}

// After a kept row without a point of whole length, the rows after it known to have none either
// are passed in one step; returns how many, with `a` and `spans` at the last of them. (Each
// counts as a kept row, even the odd one whose span in this box is empty.)
inline std::int64_t passRowsWithout(const LatticeRows& rows, std::int64_t& a, RowSpans& spans) {
    const std::int64_t passed = nextRowWithPoints(*rows.basis, a + 1, rows.as.hi) - (a + 1);
    if (passed > 0) skipSpans(spans, passed), a += passed;
    return passed;
}

// Counts the rows off `budget` as the walk would take them (each row counting one point more
// than it holds, a solved one what solving it costs); false where the budget runs out, which
// `budget` < 0 then tells. The rows are counted before any is walked, which costs little beside
// walking them: where the budget does not reach, the caller learns so at once. (Inlined into
// each walk: as a call, it cost the walks of the widest bounds 3 % more instructions, measured.)
__attribute__((always_inline)) inline bool withinBudget(const LatticeRows& rows, std::int64_t& budget) {
    RowSpans spans = rowSpansFrom(rows.basis->b1, rows.basis->b2, rows.box, rows.as.lo);
    for (std::int64_t a = rows.as.lo; a <= rows.as.hi; ++a, nextSpan(spans)) {
        const Range bs = currentSpan(spans);
        const std::optional<int> count = keptCount(rows, a, bs);
        const bool kept = count.has_value();
        const std::int64_t cost = emptyRow(rows, a, bs)           ? 1
                                  : solvedFor(rows, a, bs, kept) ? solvedCost(rows, bs, kept)
                                                                 : 2 + (bs.hi - bs.lo);
        if ((budget -= cost) < 0) return false;
        if (count == 0 && (budget -= solvedCost(rows, bs, true) * passRowsWithout(rows, a, spans)) < 0) return false;
    }
    return true;
}

// n2 and n3 must differ from each other and from the components of w.
inline bool serves(const LatticeRows& rows, std::int64_t n2, std::int64_t n3) {
    return n2 != n3 && n2 != rows.w1 && n2 != rows.w2 && n2 != rows.w3 && n3 != rows.w1 && n3 != rows.w2 &&
           n3 != rows.w3;
}

// Visits the points of whole length that serve on the row a, b within `bs`, solved for
// (lattice.h); toWalk where the row has too many divisors, points or roots to be solved.
template <typename Visit>
SolvedRow visitSolvedRow(const LatticeRows& rows, std::int64_t a, Range bs, Visit& visit) {
    const std::int64_t* b1 = rows.basis->b1;
    const std::int64_t* b2 = rows.basis->b2;
    std::int64_t bsFound[kSquareRowRoom];
    const int found =
        wholeOnRow(*rows.basis, a, bs, std::max<std::int64_t>(64, (bs.hi - bs.lo) / 8), bsFound, kSquareRowRoom);
    if (found < 0) return SolvedRow::toWalk;
    for (int i = 0; i < found; ++i) {
        const std::int64_t b = bsFound[i];
        const std::int64_t n1 = a * b2[0] + b * b1[0], n2 = a * b2[1] + b * b1[1], n3 = a * b2[2] + b * b1[2];
        if (!serves(rows, n2, n3)) continue;
        if (!visit(Perpendicular{n1, n2, n3, rootIfSquare(squaredLength(n1, n2, n3))})) return SolvedRow::stopped;
    }
    return SolvedRow::visited;
}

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
    LOTFUSS_TRACE_WAY(latticeWalk);
    const LatticeBasis basis = perpendicularBasis(w1, w2, w3);
    const LatticeRows rows = latticeRowsOf(basis, w1, w2, w3, n1s, n2s, n3s, outer);
    if (rows.withoutPoints) return true;
    if (budget && !withinBudget(rows, *budget)) return false;
    // A row's sieve costs it only some remainders once the windows of its residues are made,
    // which the rows of one lattice share: rows of a hundred points or so then pass through it
    // quicker than point by point (where |b1| is long, a box holds several hundred rows of a
    // few thousand points each). Making the windows of every residue costs about as much as
    // sieving 40,000 points, though, which a box of a hundred short rows does not make up for
    // (-893689212..2487300 meets some 13,000 such lattices a second): there only long rows are
    // sieved.
    const std::int64_t sievedFrom = rows.as.hi - rows.as.lo + 1 >= kSievedRowsFrom ? kSievedRowFrom : kFewSievedRowFrom;
    const std::int64_t* b1 = basis.b1;
    const std::int64_t* b2 = basis.b2;
    RowSpans spans = rowSpansFrom(b1, b2, rows.box, rows.as.lo);
    for (std::int64_t a = rows.as.lo; a <= rows.as.hi; ++a, nextSpan(spans)) {
        const Range bs = currentSpan(spans);
        const std::optional<int> count = keptCount(rows, a, bs);
        const bool kept = count.has_value();
        if (solvedFor(rows, a, bs, kept)) {
            beat(solvedCost(rows, bs, kept));
            // A kept row with no point of whole length has none in this box either: it needs
            // no second look-up for its solutions, and nor do the rows like it that follow.
            if (count == 0) {
                beat(solvedCost(rows, bs, true) * passRowsWithout(rows, a, spans));
                continue;
            }
            const SolvedRow solved = visitSolvedRow(rows, a, bs, visit);
            if (solved == SolvedRow::stopped) return false;
            if (solved == SolvedRow::visited) continue;
            // Too many divisors, points or roots: the row is walked.
        }
        beat(emptyRow(rows, a, bs) ? 1 : 2 + (bs.hi - bs.lo));
        if (emptyRow(rows, a, bs)) continue;
        // A row long enough is tried only where its sieve (square_sieve.h) lets a point through.
        // (Here, not in a function of its own: as one, the search at -1545548464..30858509 took
        // 0.3 % more instructions, measured, the sieve's loop compiled with more of its state
        // in memory.)
        if (bs.hi - bs.lo >= sievedFrom) {
            const RowSieve sieve = latticeRowSieveOf(b1, b2, a, bs.lo);
            const bool walkedToEnd = forEachSievedPoint(sieve, bs.hi - bs.lo + 1, [&](std::int64_t j) {
                const std::int64_t b = bs.lo + j;
                const std::int64_t n1 = a * b2[0] + b * b1[0], n2 = a * b2[1] + b * b1[1], n3 = a * b2[2] + b * b1[2];
                const std::int64_t root = rootIfSquare(squaredLength(n1, n2, n3));
                return root < 0 || !serves(rows, n2, n3) || visit(Perpendicular{n1, n2, n3, root});
            });
            if (!walkedToEnd) return false;
            continue;
        }
        // The others point by point. |n + b1|^2 = |n|^2 + (2 n.b1 + |b1|^2), and that step grows
        // by 2 |b1|^2 from point to point. The sums may wrap around 2^64 on the way, but each
        // squared length itself is below 2^64, so it comes out exact. (Here too, not in a
        // function of its own: as one, the search at -893689212..2487300 took 0.2 % more
        // instructions, measured.)
        const std::uint64_t b1Squared = rows.b1Squared;
        const std::int64_t first[3] = {a * b2[0] + bs.lo * b1[0], a * b2[1] + bs.lo * b1[1], a * b2[2] + bs.lo * b1[2]};
        std::uint64_t squared = squaredLength(first[0], first[1], first[2]);
        std::uint64_t step = 2 * static_cast<std::uint64_t>(first[0] * b1[0] + first[1] * b1[1] + first[2] * b1[2]) + b1Squared;
        for (std::int64_t b = bs.lo; b <= bs.hi; ++b, squared += step, step += 2 * b1Squared) {
            const std::int64_t root = rootIfSquare(squared);
            if (root < 0) continue;
            const std::int64_t n1 = a * b2[0] + b * b1[0], n2 = a * b2[1] + b * b1[1], n3 = a * b2[2] + b * b1[2];
            if (!serves(rows, n2, n3)) continue;
            if (!visit(Perpendicular{n1, n2, n3, root})) return false;
        }
    }
    return true;
}

}  // namespace lotfuss
