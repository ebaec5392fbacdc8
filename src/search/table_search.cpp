// The table search, for bounds at most 64 values wide.
//
// A set of values within the bounds is a 64-bit mask, bit v - lower standing for the value v.
// The repeated-value tests become mask tests, and the conditions "F within the bounds" and
// "R within the bounds" become masks of the allowed t and k, looked up in a table. At such
// widths nearly every combination that passes the cheap tests is an exercise, and writing the
// exercises is the program's main cost, so everything here serves a short innermost loop.
#include "table_search.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "cache_sizes.h"
#include "perpendiculars.h"

using std::int64_t;
using std::uint32_t;
using std::uint64_t;

namespace {

using Mask = uint64_t;

// A perpendicular of one direction w, as the table search uses it.
struct TablePerp {
    Mask uses;          // the bits of n2 and n3
    std::int8_t n1;     // first component of n
    std::int8_t n2;     // second component of n
    std::int8_t n3;     // third component of n
    std::uint8_t root;  // length of n
    std::uint8_t column1, column2, column3;  // n1 - lower, n2 - lower, n3 - lower: table columns
};

// The tables take about 34 MB of static storage, of which a search touches only what its
// bounds use (pages never touched cost nothing). They are static because the program takes
// nothing from the heap and they are too large for the stack.
struct Tables {
    Bounds bounds{1, 0};  // bounds the tables were made for; none at first
    // multiples[(a - lower) * kTableWidth + (s - lower)]: the mask of the m within the bounds
    // for which a + m*s lies within the bounds.
    Mask multiples[kTableWidth * kTableWidth];
    // rowMade[(w1 - lower) * kTableWidth + (w2 - lower)]: the perpendiculars of every direction
    // (w1, w2, *) have been listed, and withPerps of that row holds.
    bool rowMade[kTableWidth * kTableWidth];
    // withPerps[(w1 - lower) * kTableWidth + (w2 - lower)]: the mask of the w3 for which the
    // direction w has perpendiculars. Directions without any cannot give an exercise.
    Mask withPerps[kTableWidth * kTableWidth];
    // The perpendiculars of the direction w lie at perps[first[i]] .. perps[last[i]], i =
    // ((w1 - lower) * kTableWidth + (w2 - lower)) * kTableWidth + (w3 - lower), in ascending
    // (n2, n3); valid once the row of w is made.
    uint32_t first[kTableWidth * kTableWidth * kTableWidth];
    uint32_t last[kTableWidth * kTableWidth * kTableWidth];
    uint32_t used;                        // how many entries of perps are taken
    TablePerp perps[kTablePerpCapacity];  // the rows made so far, one direction after the other
};

Tables tables;

// Prepares the tables for `b` (at most 64 values wide), unless they hold them already: the
// masks of multiples now, the perpendiculars row by row as the search needs them.
void prepareTables(Bounds b) {
    if (tables.bounds.lower == b.lower && tables.bounds.upper == b.upper) return;
    const Range all{b.lower, b.upper};
    for (int64_t a = all.lo; a <= all.hi; ++a)
        for (int64_t s = all.lo; s <= all.hi; ++s) {
            const Range m = multiplesWithin(a, s, all, all);
            // Bits m.lo - lower .. m.hi - lower; at most 64 of them.
            const Mask fill = m.lo > m.hi ? 0 : (~Mask{0} >> (63 - (m.hi - m.lo))) << (m.lo - all.lo);
            tables.multiples[(a - all.lo) * kTableWidth + (s - all.lo)] = fill;
        }
    std::fill(std::begin(tables.rowMade), std::end(tables.rowMade), false);
    tables.used = 0;
    tables.bounds = b;
}

// Lists the perpendiculars of every direction (w1, w2, *), unless they are listed already, and
// returns the mask of the w3 that have any. w1 != 0, w1 != w2.
Mask tableRow(int w1, int w2, Bounds b) {
    const int L = b.lower;
    const int row = (w1 - L) * kTableWidth + (w2 - L);
    if (tables.rowMade[row]) return tables.withPerps[row];
    // When the storage is full, every row is dropped and made again when next needed. Only
    // the current row of the search is in use at that moment, and it is the one made now. A
    // row has at most width^3 perpendiculars (every w3, n2 and n3), which always fit.
    const uint32_t width = static_cast<uint32_t>(b.upper - b.lower + 1);
    if (tables.used + width * width * width > kTablePerpCapacity) {
        std::fill(std::begin(tables.rowMade), std::end(tables.rowMade), false);
        tables.used = 0;
    }
    const Range all{b.lower, b.upper};
    Mask with = 0;
    for (int w3 = b.lower; w3 <= b.upper; ++w3) {
        const int i = row * kTableWidth + (w3 - L);
        tables.first[i] = tables.used;
        if (w3 != w1 && w3 != w2 && maybeSumOfTwoSquares(squaredLength(w1, w2, w3)))
            forEachPerpendicular(w1, w2, w3, all, all, all, [&](const Perpendicular& n) {
                tables.perps[tables.used++] =
                    TablePerp{(Mask{1} << (n.n2 - L)) | (Mask{1} << (n.n3 - L)),
                              static_cast<std::int8_t>(n.n1),       static_cast<std::int8_t>(n.n2),
                              static_cast<std::int8_t>(n.n3),       static_cast<std::uint8_t>(n.root),
                              static_cast<std::uint8_t>(n.n1 - L),  static_cast<std::uint8_t>(n.n2 - L),
                              static_cast<std::uint8_t>(n.n3 - L)};
                return true;
            });
        tables.last[i] = tables.used;
        if (tables.used != tables.first[i]) with |= Mask{1} << (w3 - L);
    }
    tables.withPerps[row] = with;
    tables.rowMade[row] = true;
    return with;
}

// The bit of the value v in a mask of bounds whose lower bound is L.
Mask bitOf(int v, int L) { return Mask{1} << (v - L); }

// The mask of the m for which a + m*s lies within the bounds whose lower bound is L.
Mask multiplesOf(int a, int s, int L) { return tables.multiples[(a - L) * kTableWidth + (s - L)]; }

// The state of the table search, shared by its steps. `hits` and `hitK` are written before they
// are read, and left uninitialized.
struct TableWalk {
    int L;                     // the lower bound: bit v - L of a mask stands for the value v
    Bounds bounds;             // the bounds
    Mask all;                  // every value within the bounds
    Mask notZero;              // the same without 0
    ExerciseSink sink;         // receives each exercise; null only counts
    int64_t count;             // exercises so far
    Candidate c;               // the current candidate
    int A1, A2, A3;            // the base point A
    int w1, w2, w3;            // the direction w
    // The perpendiculars that fit one (A, w, t), with the mask of their k, kept to hand them on
    // in order of k first.
    const TablePerp* hits[kTableWidth * kTableWidth];
    Mask hitK[kTableWidth * kTableWidth];
};

// Hands on the exercises of the current (A, w, t) with foot F: for every k of anyK in turn,
// those of the `found` hits whose mask holds it.
void emitInOrderOfK(TableWalk& walk, int found, Mask anyK, int F1, int F2, int F3) {
    Candidate& c = walk.c;
    const int L = walk.L, w1 = walk.w1;
    for (; anyK; anyK &= anyK - 1) {
        const Mask kBit = anyK & -anyK;
        const int k = L + std::countr_zero(anyK);
        c.k = k;
        for (int i = 0; i < found; ++i) {
            if (!(walk.hitK[i] & kBit)) continue;
            const TablePerp& p = *walk.hits[i];
            // A quotient of 0 keeps the sign of w1, as in doubles.
            c.n1 = p.n1 == 0 && w1 < 0 ? -0.0 : p.n1;
            c.n2 = p.n2;
            c.n3 = p.n3;
            c.R1 = F1 + k * p.n1;
            c.R2 = F2 + k * p.n2;
            c.R3 = F3 + k * p.n3;
            c.d = (k < 0 ? -k : k) * p.root;
            ++walk.count;
            walk.sink(c);
        }
    }
}

// The exercises of the current (A, w), whose perpendiculars are first .. last, for each t of
// `ts`; m6 holds the values of A and w.
void searchFeet(TableWalk& walk, Mask m6, Mask ts, const TablePerp* first, const TablePerp* last) {
    const int L = walk.L;
    for (; ts; ts &= ts - 1) {
        const int t = L + std::countr_zero(ts);
        const int F1 = walk.A1 + t * walk.w1, F2 = walk.A2 + t * walk.w2, F3 = walk.A3 + t * walk.w3;
        const Mask m7 = m6 | bitOf(t, L);
        // k may not be 0 nor repeat A, w or t; R = F + k*n within the bounds is one mask per
        // component; n2 and n3 repeat nothing in w by construction of the entries.
        const Mask ks = walk.notZero & ~m7;
        const Mask* row1 = tables.multiples + (F1 - L) * kTableWidth;
        const Mask* row2 = tables.multiples + (F2 - L) * kTableWidth;
        const Mask* row3 = tables.multiples + (F3 - L) * kTableWidth;
        // The k that suit the entry p. Half the entries repeat A or t in n2 or n3 and have none;
        // they are masked out rather than branched around, since which half is not predictable.
        auto kMask = [&](const TablePerp* p) {
            const Mask fits = (p->uses & m7) ? 0 : ~p->uses;
            return ks & fits & row1[p->column1] & row2[p->column2] & row3[p->column3];
        };
        if (!walk.sink) {
            for (const TablePerp* p = first; p != last; ++p) walk.count += std::popcount(kMask(p));
            continue;
        }
        int found = 0;
        Mask anyK = 0;
        for (const TablePerp* p = first; p != last; ++p) {
            const Mask k = kMask(p);
            walk.hits[found] = p;
            walk.hitK[found] = k;
            found += k != 0;
            anyK |= k;
        }
        if (!found) continue;
        walk.c.t = t;
        walk.c.F1 = F1;
        walk.c.F2 = F2;
        walk.c.F3 = F3;
        emitInOrderOfK(walk, found, anyK, F1, F2, F3);
    }
}

// The exercises of the current A and w1 for every (w2, w3) with perpendiculars; m4 holds the
// values of A and w1, t1 the t that keep F1 within the bounds.
void searchDirections(TableWalk& walk, Mask m4, Mask t1) {
    const int L = walk.L;
    for (Mask w2s = walk.all & ~m4; w2s; w2s &= w2s - 1) {
        const int w2 = L + std::countr_zero(w2s);
        const Mask m5 = m4 | bitOf(w2, L);
        const Mask t2 = t1 & multiplesOf(walk.A2, w2, L);
        if (!t2) continue;
        // Only directions w with perpendiculars can give an exercise.
        Mask w3s = tableRow(walk.w1, w2, walk.bounds) & ~m5;
        if (!w3s) continue;
        walk.w2 = w2;
        walk.c.w2 = w2;
        const int rowW = ((walk.w1 - L) * kTableWidth + (w2 - L)) * kTableWidth - L;
        for (; w3s; w3s &= w3s - 1) {
            const int w3 = L + std::countr_zero(w3s);
            const Mask m6 = m5 | bitOf(w3, L);
            const Mask ts = t2 & multiplesOf(walk.A3, w3, L) & ~m6;
            if (!ts) continue;
            walk.w3 = w3;
            walk.c.w3 = w3;
            searchFeet(walk, m6, ts, tables.perps + tables.first[rowW + w3], tables.perps + tables.last[rowW + w3]);
        }
    }
}

}  // namespace

int64_t tableSearch(Bounds b, ExerciseSink sink) {
    prepareTables(b);
    const int L = b.lower, U = b.upper, width = U - L + 1;
    const Mask all = width == 64 ? ~Mask{0} : (Mask{1} << width) - 1;
    TableWalk walk;
    walk.L = L;
    walk.bounds = b;
    walk.all = all;
    walk.notZero = all & ~bitOf(0, L);
    walk.sink = sink;
    walk.count = 0;
    walk.c = Candidate{};
    Candidate& c = walk.c;
    for (int A1 = L; A1 <= U; ++A1) {
        const Mask m1 = bitOf(A1, L);
        c.A1 = walk.A1 = A1;
        for (int A2 = L; A2 <= U; ++A2) {
            if (m1 & bitOf(A2, L)) continue;
            const Mask m2 = m1 | bitOf(A2, L);
            c.A2 = walk.A2 = A2;
            for (int A3 = L; A3 <= U; ++A3) {
                if (m2 & bitOf(A3, L)) continue;
                const Mask m3 = m2 | bitOf(A3, L);
                c.A3 = walk.A3 = A3;
                for (int w1 = L; w1 <= U; ++w1) {
                    if (w1 == 0 || (m3 & bitOf(w1, L))) continue;
                    // t may not be 0, and F1 = A1 + t*w1 must lie within the bounds.
                    const Mask t1 = multiplesOf(A1, w1, L) & walk.notZero;
                    if (!t1) continue;
                    c.w1 = walk.w1 = w1;
                    searchDirections(walk, m3 | bitOf(w1, L), t1);
                }
            }
        }
    }
    return walk.count;
}
