// Walking through every combination of the ten free parameters, in lexicographic order of
// (A1, A2, A3, w1, w2, w3, t, k, n2, n3).
//
// Almost every combination fails, and most fail for a reason that is known long before the
// innermost loop: a repeated value, a 0 where none may be, a foot F outside the bounds. The search
// decides each test at the outermost loop whose variables settle it and skips whatever cannot
// pass, so that the exercises, their order and their count stay those of visiting every
// combination, while the work follows the number of exercises.
#include "search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// ---------------------------------------------------------------------------------------------
// Bounds that admit no exercise at all
// ---------------------------------------------------------------------------------------------

// Ten pairwise different values need ten whole numbers. And the bounds must reach both sides of
// 0: with a lower bound of 0 or more, w1 >= 1 and w2*n2 + w3*n3 >= 0 make n1 <= 0, so n1 is
// either below the bounds or 0, and 0 needs w2*n2 = w3*n3 = 0, two free parameters equal to 0.
// An upper bound of 0 or less is the mirror case.
bool admitsExercises(Bounds b) {
    const std::int64_t width = std::int64_t{b.upper} - b.lower + 1;
    return width >= 10 && b.lower <= -1 && b.upper >= 1;
}

// ---------------------------------------------------------------------------------------------
// The table search, for bounds at most 64 values wide
// ---------------------------------------------------------------------------------------------
// A set of values within the bounds is a 64-bit mask, bit v - lower standing for the value v.
// The repeated-value tests become mask tests, and the conditions "F within the bounds" and
// "R within the bounds" become masks of the allowed t and k, looked up in a table.

using Mask = std::uint64_t;

constexpr int kTableWidth = 64;  // widest bounds the tables serve: one bit per value

// A direction n of the perpendicular that suits one direction w of the line: n1 is whole and
// within the bounds, n2 and n3 differ from each other and from w1, w2, w3, and the length of n
// is whole. Whether it suits A, t and k as well is decided in the search.
struct Perp {
    Mask uses;          // the bits of n2 and n3
    std::int8_t n1;     // first component of n
    std::int8_t n2;     // second component of n
    std::int8_t n3;     // third component of n
    std::uint8_t root;  // length of n
    std::uint8_t column1, column2, column3;  // n1 - lower, n2 - lower, n3 - lower: table columns
};

// How many Perp entries all directions w together may have. Counted: 608 at -5..5, 17,704 at
// -10..10, 1,170,968 at -31..31, so every width up to 64 fits.
constexpr int kPerpCapacity = 1 << 21;

// The tables take 33 MB of static storage, of which a search touches only what its bounds use
// (under 0.4 MB at -10..10; pages never touched cost nothing). They are static because the
// program takes nothing from the heap and they are too large for the stack.
struct Tables {
    Bounds bounds{1, 0};  // bounds the tables were built for; none at first
    // multiples[(a - lower) * kTableWidth + (s - lower)]: the mask of the m within the bounds
    // for which a + m*s lies within the bounds.
    Mask multiples[kTableWidth * kTableWidth];
    // The Perp entries of the direction w lie at perps[perpStart[i]] .. perps[perpStart[i + 1]],
    // i = ((w1 - lower) * width + (w2 - lower)) * width + (w3 - lower), in ascending (n2, n3).
    std::uint32_t perpStart[kTableWidth * kTableWidth * kTableWidth + 1];
    // withPerps[(w1 - lower) * kTableWidth + (w2 - lower)]: the mask of the w3 for which the
    // direction w has Perp entries. Directions without any cannot give an exercise.
    Mask withPerps[kTableWidth * kTableWidth];
    Mask w2WithPerps[kTableWidth];  // [w1 - lower]: the mask of the w2 with any w3 in withPerps
    Perp perps[kPerpCapacity];  // every direction's entries, one direction after the other
};

Tables tables;

// Fills the tables for `b`, unless they already hold them. False if the bounds are too wide or
// the entries do not fit; the tables are then left unusable.
bool buildTables(Bounds b) {
    if (tables.bounds.lower == b.lower && tables.bounds.upper == b.upper) return true;
    tables.bounds = Bounds{1, 0};
    // The width in 64 bits: upper - lower overflows an int for the widest bounds.
    if (std::int64_t{b.upper} - b.lower + 1 > kTableWidth) return false;
    const int L = b.lower, U = b.upper, width = U - L + 1;

    for (int a = L; a <= U; ++a)
        for (int s = L; s <= U; ++s) {
            Mask m = 0;
            for (int f = L; f <= U; ++f)
                if (L <= a + f * s && a + f * s <= U) m |= Mask{1} << (f - L);
            tables.multiples[(a - L) * kTableWidth + (s - L)] = m;
        }

    std::fill(std::begin(tables.withPerps), std::end(tables.withPerps), Mask{0});
    std::fill(std::begin(tables.w2WithPerps), std::end(tables.w2WithPerps), Mask{0});
    std::uint32_t used = 0;
    for (int w1 = L; w1 <= U; ++w1)
        for (int w2 = L; w2 <= U; ++w2)
            for (int w3 = L; w3 <= U; ++w3) {
                tables.perpStart[((w1 - L) * width + (w2 - L)) * width + (w3 - L)] = used;
                if (w1 == 0 || w1 == w2 || w1 == w3 || w2 == w3) continue;
                const std::uint32_t before = used;
                for (int n2 = L; n2 <= U; ++n2) {
                    if (n2 == w1 || n2 == w2 || n2 == w3) continue;
                    for (int n3 = L; n3 <= U; ++n3) {
                        if (n3 == n2 || n3 == w1 || n3 == w2 || n3 == w3) continue;
                        const int num = -w2 * n2 - w3 * n3;
                        if (num % w1 != 0) continue;
                        const int n1 = num / w1;
                        if (n1 < L || n1 > U) continue;
                        const int sum = n1 * n1 + n2 * n2 + n3 * n3;
                        const int root = static_cast<int>(std::lround(std::sqrt(sum)));
                        if (root * root != sum) continue;
                        if (used == kPerpCapacity) return false;
                        tables.perps[used++] = Perp{(Mask{1} << (n2 - L)) | (Mask{1} << (n3 - L)),
                                                    static_cast<std::int8_t>(n1), static_cast<std::int8_t>(n2),
                                                    static_cast<std::int8_t>(n3), static_cast<std::uint8_t>(root),
                                                    static_cast<std::uint8_t>(n1 - L), static_cast<std::uint8_t>(n2 - L),
                                                    static_cast<std::uint8_t>(n3 - L)};
                    }
                }
                if (used != before) {
                    tables.withPerps[(w1 - L) * kTableWidth + (w2 - L)] |= Mask{1} << (w3 - L);
                    tables.w2WithPerps[w1 - L] |= Mask{1} << (w2 - L);
                }
            }
    tables.perpStart[width * width * width] = used;
    tables.bounds = b;
    return true;
}

std::int64_t tableSearch(Bounds b, ExerciseSink sink) {
    const int L = b.lower, U = b.upper, width = U - L + 1;
    const Mask all = width == 64 ? ~Mask{0} : (Mask{1} << width) - 1;
    auto bit = [L](int v) { return Mask{1} << (v - L); };
    auto multiples = [L](int a, int s) { return tables.multiples[(a - L) * kTableWidth + (s - L)]; };
    const Mask notZero = all & ~bit(0);

    // The Perp entries that fit one (A, w, t), with the mask of their k, kept to hand them on in
    // order of k first.
    const Perp* hits[kTableWidth * kTableWidth];
    Mask hitK[kTableWidth * kTableWidth];

    Candidate c{};
    std::int64_t count = 0;
    for (int A1 = L; A1 <= U; ++A1) {
        const Mask m1 = bit(A1);
        c.A1 = A1;
        for (int A2 = L; A2 <= U; ++A2) {
            if (m1 & bit(A2)) continue;
            const Mask m2 = m1 | bit(A2);
            c.A2 = A2;
            for (int A3 = L; A3 <= U; ++A3) {
                if (m2 & bit(A3)) continue;
                const Mask m3 = m2 | bit(A3);
                c.A3 = A3;
                for (int w1 = L; w1 <= U; ++w1) {
                    if (w1 == 0 || (m3 & bit(w1))) continue;
                    const Mask m4 = m3 | bit(w1);
                    // t may not be 0, and F1 = A1 + t*w1 must lie within the bounds.
                    const Mask t1 = multiples(A1, w1) & notZero;
                    // Only directions w with Perp entries can give an exercise.
                    Mask w2s = tables.w2WithPerps[w1 - L] & ~m4;
                    if (!t1 || !w2s) continue;
                    c.w1 = w1;
                    for (; w2s; w2s &= w2s - 1) {
                        const int w2 = L + std::countr_zero(w2s);
                        const Mask m5 = m4 | bit(w2);
                        const Mask t2 = t1 & multiples(A2, w2);
                        if (!t2) continue;
                        c.w2 = w2;
                        const int rowW = ((w1 - L) * width + (w2 - L)) * width - L;
                        for (Mask w3s = tables.withPerps[(w1 - L) * kTableWidth + (w2 - L)] & ~m5; w3s; w3s &= w3s - 1) {
                            const int w3 = L + std::countr_zero(w3s);
                            const Mask m6 = m5 | bit(w3);
                            Mask ts = t2 & multiples(A3, w3) & ~m6;
                            if (!ts) continue;
                            const Perp* first = tables.perps + tables.perpStart[rowW + w3];
                            const Perp* last = tables.perps + tables.perpStart[rowW + w3 + 1];
                            c.w3 = w3;
                            for (; ts; ts &= ts - 1) {
                                const int t = L + std::countr_zero(ts);
                                const int F1 = A1 + t * w1, F2 = A2 + t * w2, F3 = A3 + t * w3;
                                const Mask m7 = m6 | bit(t);
                                // k may not be 0 nor repeat A, w or t; R = F + k*n within the
                                // bounds is one mask per component; n2 and n3 repeat nothing in w
                                // by construction of the entries.
                                const Mask ks = notZero & ~m7;
                                const Mask* row1 = tables.multiples + (F1 - L) * kTableWidth;
                                const Mask* row2 = tables.multiples + (F2 - L) * kTableWidth;
                                const Mask* row3 = tables.multiples + (F3 - L) * kTableWidth;
                                // The k that suit the entry p. Half the entries repeat A or t in
                                // n2 or n3 and have none; they are masked out rather than
                                // branched around, since which half is not predictable.
                                auto kMask = [&](const Perp* p) {
                                    const Mask fits = (p->uses & m7) ? 0 : ~p->uses;
                                    return ks & fits & row1[p->column1] & row2[p->column2] & row3[p->column3];
                                };
                                if (!sink) {
                                    for (const Perp* p = first; p != last; ++p) count += std::popcount(kMask(p));
                                    continue;
                                }
                                int found = 0;
                                Mask anyK = 0;
                                for (const Perp* p = first; p != last; ++p) {
                                    const Mask k = kMask(p);
                                    hits[found] = p;
                                    hitK[found] = k;
                                    found += k != 0;
                                    anyK |= k;
                                }
                                if (!found) continue;
                                c.t = t;
                                c.F1 = F1;
                                c.F2 = F2;
                                c.F3 = F3;
                                for (; anyK; anyK &= anyK - 1) {
                                    const Mask kBit = anyK & -anyK;
                                    const int k = L + std::countr_zero(anyK);
                                    c.k = k;
                                    for (int i = 0; i < found; ++i) {
                                        if (!(hitK[i] & kBit)) continue;
                                        const Perp& p = *hits[i];
                                        c.n1 = p.n1;
                                        c.n2 = p.n2;
                                        c.n3 = p.n3;
                                        c.R1 = F1 + k * p.n1;
                                        c.R2 = F2 + k * p.n2;
                                        c.R3 = F3 + k * p.n3;
                                        c.d = (k < 0 ? -k : k) * p.root;
                                        ++count;
                                        sink(c);
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// The plain search, for any bounds
// ---------------------------------------------------------------------------------------------
// Loop variables are 64-bit, so no loop steps past the largest int; F and the range of t, k, n2
// and n3 are computed exactly, and evaluateCandidate gives the verdict on what is left.

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && ((a < 0) == (b < 0))) ++q;
    return q;
}

// Narrows [lo, hi] to the m for which a + m*s lies within the bounds. |a|, |s| < 2^31.
void narrowToMultiples(std::int64_t a, std::int64_t s, Bounds b, std::int64_t& lo, std::int64_t& hi) {
    const std::int64_t L = b.lower, U = b.upper;
    if (s > 0) {
        lo = std::max(lo, ceilDiv(L - a, s));
        hi = std::min(hi, floorDiv(U - a, s));
    } else if (s < 0) {
        lo = std::max(lo, ceilDiv(U - a, s));
        hi = std::min(hi, floorDiv(L - a, s));
    } else if (a < L || a > U) {
        lo = 1;
        hi = 0;
    }
}

// True if v[i] equals one of v[0] .. v[i - 1].
bool repeats(const std::int64_t* v, int i) {
    for (int j = 0; j < i; ++j)
        if (v[j] == v[i]) return true;
    return false;
}

}  // namespace

std::int64_t searchExercisesPlainly(Bounds bounds, ExerciseSink sink) {
    if (!admitsExercises(bounds)) return 0;
    const std::int64_t L = bounds.lower, U = bounds.upper;
    std::int64_t v[10];  // A1, A2, A3, w1, w2, w3, t, k, n2, n3
    std::int64_t &A1 = v[0], &A2 = v[1], &A3 = v[2], &w1 = v[3], &w2 = v[4], &w3 = v[5];
    std::int64_t &t = v[6], &k = v[7], &n2 = v[8], &n3 = v[9];
    Candidate c{};
    std::int64_t count = 0;
    for (A1 = L; A1 <= U; ++A1)
        for (A2 = L; A2 <= U; ++A2) {
            if (repeats(v, 1)) continue;
            for (A3 = L; A3 <= U; ++A3) {
                if (repeats(v, 2)) continue;
                for (w1 = L; w1 <= U; ++w1) {
                    if (w1 == 0 || repeats(v, 3)) continue;
                    for (w2 = L; w2 <= U; ++w2) {
                        if (repeats(v, 4)) continue;
                        for (w3 = L; w3 <= U; ++w3) {
                            if (repeats(v, 5)) continue;
                            std::int64_t tLo = L, tHi = U;
                            narrowToMultiples(A1, w1, bounds, tLo, tHi);
                            narrowToMultiples(A2, w2, bounds, tLo, tHi);
                            narrowToMultiples(A3, w3, bounds, tLo, tHi);
                            for (t = tLo; t <= tHi; ++t) {
                                if (t == 0 || repeats(v, 6)) continue;
                                const std::int64_t F2 = A2 + t * w2, F3 = A3 + t * w3;
                                for (k = L; k <= U; ++k) {
                                    if (k == 0 || repeats(v, 7)) continue;
                                    std::int64_t n2Lo = L, n2Hi = U, n3Lo = L, n3Hi = U;
                                    narrowToMultiples(F2, k, bounds, n2Lo, n2Hi);
                                    narrowToMultiples(F3, k, bounds, n3Lo, n3Hi);
                                    for (n2 = n2Lo; n2 <= n2Hi; ++n2) {
                                        if (repeats(v, 8)) continue;
                                        for (n3 = n3Lo; n3 <= n3Hi; ++n3) {
                                            if (repeats(v, 9)) continue;
                                            c.A1 = double(A1), c.A2 = double(A2), c.A3 = double(A3);
                                            c.w1 = double(w1), c.w2 = double(w2), c.w3 = double(w3);
                                            c.t = double(t), c.k = double(k), c.n2 = double(n2), c.n3 = double(n3);
                                            if (!evaluateCandidate(c, bounds)) continue;
                                            ++count;
                                            if (sink) sink(c);
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    return count;
}

std::int64_t searchExercises(Bounds bounds, ExerciseSink sink) {
    if (!admitsExercises(bounds)) return 0;
    if (buildTables(bounds)) return tableSearch(bounds, sink);
    return searchExercisesPlainly(bounds, sink);
}
