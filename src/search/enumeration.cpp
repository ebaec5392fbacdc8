// Walking through every combination of the ten free parameters, in lexicographic order of
// (A1, A2, A3, w1, w2, w3, t, k, n2, n3).
//
// Almost every combination fails, and most fail for a reason that is known long before the
// innermost loop: a repeated value, a 0 where none may be, a foot F outside the bounds, a
// direction w that no perpendicular of whole length suits. The search decides each test at the
// outermost loop whose variables settle it and skips whatever cannot pass, so that the
// exercises, their order and their count stay those of visiting every combination, while the
// work follows the exercises. Nothing is prepared for the whole width of the bounds up front:
// what is worth keeping (the perpendiculars of a direction w) is worked out when first needed
// and kept in fixed-size static storage.
//
// Bounds up to 64 values wide are searched with 64-bit value masks (the table search); wider
// ones with exact interval arithmetic (the interval search), which at lopsided bounds finds the
// directions w from the perpendiculars n of whole length rather than trying each w. Both share
// the listing of the perpendiculars of one direction.
#include "search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

using std::int64_t;
using std::uint32_t;
using std::uint64_t;
__extension__ using Wide = __int128;  // sums of two products of 32-bit values, which may pass 2^63

// ---------------------------------------------------------------------------------------------
// Sizes of the caches
// ---------------------------------------------------------------------------------------------
// Everything the search keeps lies in static storage of these sizes; when a cache is full, what
// it holds is dropped and worked out again when next needed. The tests build the search a
// second time with tiny sizes, so that every cache runs full and lists are too long to keep.

#if !defined(LOTFUSS_TINY_CACHES) && !defined(LOTFUSS_SMALL_CACHES)
constexpr uint32_t kTablePerpCapacity = 1 << 21;   // perpendiculars of the table search's rows
constexpr uint32_t kWideSlots = 1 << 18;           // directions the interval search keeps at once
constexpr uint32_t kWidePerpCapacity = 1 << 20;    // perpendiculars kept, of all those directions
constexpr uint32_t kLongestList = 1 << 16;         // longest list kept; longer ones are searched anew
constexpr int kLengthSlots = 16;                   // n1 whose pairs of whole length are kept at once
constexpr uint32_t kLengthPairCapacity = 1 << 20;  // such pairs kept, of all those n1
constexpr uint32_t kDirectionCapacity = 1 << 18;   // directions gathered for one (A, w1)
#elif defined(LOTFUSS_SMALL_CACHES)
// About a fifth of the room, for builds that must stay small (the web page asks for at most
// 64 MB in all). A row of the widest table bounds, 64^3 entries, still fits.
constexpr uint32_t kTablePerpCapacity = 1 << 18;
constexpr uint32_t kWideSlots = 1 << 16;
constexpr uint32_t kWidePerpCapacity = 1 << 18;
constexpr uint32_t kLongestList = 1 << 14;
constexpr int kLengthSlots = 16;
constexpr uint32_t kLengthPairCapacity = 1 << 18;
constexpr uint32_t kDirectionCapacity = 1 << 16;
#else
constexpr uint32_t kTablePerpCapacity = 2200;  // a row of the widest such bounds, 13^3, must fit
constexpr uint32_t kWideSlots = 16;
constexpr uint32_t kWidePerpCapacity = 64;
constexpr uint32_t kLongestList = 8;
constexpr int kLengthSlots = 2;
constexpr uint32_t kLengthPairCapacity = 512;
constexpr uint32_t kDirectionCapacity = 64;
#endif

// ---------------------------------------------------------------------------------------------
// Bounds that admit no exercise at all
// ---------------------------------------------------------------------------------------------

// Ten pairwise different values need ten whole numbers. And the bounds must reach both sides of
// 0: with a lower bound of 0 or more, w1 >= 1 and w2*n2 + w3*n3 >= 0 make n1 <= 0, so n1 is
// either below the bounds or 0, and 0 needs w2*n2 = w3*n3 = 0, two free parameters equal to 0.
// An upper bound of 0 or less is the mirror case.
bool admitsExercises(Bounds b) {
    const int64_t width = int64_t{b.upper} - b.lower + 1;
    return width >= 10 && b.lower <= -1 && b.upper >= 1;
}

// ---------------------------------------------------------------------------------------------
// Whole-number arithmetic
// ---------------------------------------------------------------------------------------------

// A range of whole numbers, both ends included; empty when lo > hi.
struct Range {
    int64_t lo;  // smallest member
    int64_t hi;  // largest member
};

// Quotients rounded down and up. Where the operands fit 32 bits, the gathering of directions
// below divides in 32 bits, which is several times quicker.
template <typename Whole>
Whole floorDiv(Whole a, Whole b) {
    const Whole q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

template <typename Whole>
Whole ceilDiv(Whole a, Whole b) {
    const Whole q = a / b;
    return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}

// The first value from `lo` on that is `residue` modulo `step` (0 <= residue < step).
template <typename Whole>
Whole firstInClass(Whole lo, Whole residue, Whole step) {
    return lo + ((residue - lo) % step + step) % step;
}

// The m of `ms` for which s*m lies within [x, y]. |s| and every |m| are at most 2^31, so s*m
// stays within +-2^62, and x and y may lie anywhere: beyond that reach they are clamped first.
Range solveMultiple(int64_t s, Wide x, Wide y, Range ms) {
    constexpr Wide reach = (Wide{1} << 62) + 1;
    x = std::max(x, -reach);
    y = std::min(y, reach);
    if (s > 0) return {std::max(ms.lo, ceilDiv(int64_t(x), s)), std::min(ms.hi, floorDiv(int64_t(y), s))};
    if (s < 0) return {std::max(ms.lo, ceilDiv(int64_t(y), s)), std::min(ms.hi, floorDiv(int64_t(x), s))};
    if (x <= 0 && 0 <= y) return ms;
    return {1, 0};
}

// The m of `ms` for which a + m*s lies within the bounds: the t that keep a coordinate of the
// foot F = A + t*w inside, or the k that keep a coordinate of R = F + k*n inside.
Range multiplesWithin(int64_t a, int64_t s, Range bounds, Range ms) {
    return solveMultiple(s, Wide{bounds.lo} - a, Wide{bounds.hi} - a, ms);
}

// `r` without the values of `taken` at its ends: moves each end inwards past every such value,
// so that a range of values that must differ from them starts and ends on a value that can.
Range trimmed(Range r, const int64_t* taken, int count) {
    for (bool moved = true; moved && r.lo <= r.hi;) {
        moved = false;
        for (int i = 0; i < count; ++i) {
            if (taken[i] == r.lo) ++r.lo, moved = true;
            if (taken[i] == r.hi) --r.hi, moved = true;
        }
    }
    return r;
}

// The products x*y for x of `xs` and y of `ys` (neither empty) lie within the result.
Range productsOf(Range xs, Range ys) {
    const int64_t a = xs.lo * ys.lo, b = xs.lo * ys.hi, c = xs.hi * ys.lo, d = xs.hi * ys.hi;
    return {std::min(std::min(a, b), std::min(c, d)), std::max(std::max(a, b), std::max(c, d))};
}

constexpr Wide kFar = Wide{1} << 64;  // beyond any product of two 32-bit values

// A range that holds every s of `ss` for which s*b lies within [x, y] for some b of `bs` (not
// empty); it may hold some others too. Where `bs` holds 0 every s may serve.
Range factorsReaching(Range ss, Range bs, Wide x, Wide y) {
    if (bs.lo <= 0 && 0 <= bs.hi) return ss;
    if (bs.hi < 0) {
        // s*b = (-s)*(-b): the same question with the signs of s and b turned round.
        const Range turned = factorsReaching({-ss.hi, -ss.lo}, {-bs.hi, -bs.lo}, x, y);
        return {-turned.hi, -turned.lo};
    }
    // 0 < lo <= b <= hi. For s >= 0, s*b spans [s*lo, s*hi]; for s < 0, [s*hi, s*lo].
    const Range positive = solveMultiple(bs.lo, -kFar, y, {std::max<int64_t>(ss.lo, 0), ss.hi});
    const Range upToHi = solveMultiple(bs.hi, x, kFar, positive);
    const Range negative = solveMultiple(bs.hi, -kFar, y, {ss.lo, std::min<int64_t>(ss.hi, -1)});
    const Range downToLo = solveMultiple(bs.lo, x, kFar, negative);
    if (upToHi.lo > upToHi.hi) return downToLo;
    if (downToLo.lo > downToLo.hi) return upToHi;
    return {downToLo.lo, upToHi.hi};
}

// The s of `ss` for which a + t*s lies within the bounds for some t != 0 of `ts`; a lies
// within the bounds. For t > 0 the allowed s form an interval around 0 that shrinks as t grows,
// so the smallest positive t allows the most; likewise the largest negative t. The two
// intervals both hold 0, so their union is one interval.
Range directionsWithin(int64_t a, Range ts, Range bounds, Range ss) {
    Range s{1, 0};
    if (ts.hi >= 1) s = multiplesWithin(a, std::max<int64_t>(ts.lo, 1), bounds, ss);
    if (ts.lo <= -1) {
        const Range negative = multiplesWithin(a, std::min<int64_t>(ts.hi, -1), bounds, ss);
        if (s.lo > s.hi) s = negative;
        else if (negative.lo <= negative.hi) s = {std::min(s.lo, negative.lo), std::max(s.hi, negative.hi)};
    }
    return s;
}

int64_t greatestCommonDivisor(int64_t a, int64_t b) {
    while (b != 0) {
        const int64_t r = a % b;
        a = b;
        b = r;
    }
    return a < 0 ? -a : a;
}

// The inverse of a modulo m, for a prime to m (m >= 1).
int64_t inverseModulo(int64_t a, int64_t m) {
    int64_t r0 = m, r1 = ((a % m) + m) % m, x0 = 0, x1 = 1;
    while (r1 != 0) {
        const int64_t q = r0 / r1;
        std::swap(r0, r1);
        r1 -= q * r0;
        std::swap(x0, x1);
        x1 -= q * x0;
    }
    return ((x0 % m) + m) % m;
}

// The root of s if s is a perfect square, otherwise -1.
int64_t rootIfSquare(uint64_t s) {
    // Squares fall into 12 of the 64 classes modulo 64: most other numbers leave at once. (More
    // such filters were measured to cost more than the root they save.)
    constexpr uint64_t squaresModulo64 = [] {
        uint64_t classes = 0;
        for (uint64_t x = 0; x < 64; ++x) classes |= uint64_t{1} << (x * x % 64);
        return classes;
    }();
    if (!((squaresModulo64 >> (s & 63)) & 1)) return -1;
    // The double's root is within one of the true one; s < 2^64, so (r + 1)^2 cannot wrap for
    // the r that come from it.
    auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(s)));
    while (r * r > s) --r;
    while ((r + 1) * (r + 1) <= s) ++r;
    return r * r == s ? static_cast<int64_t>(r) : -1;
}

// ---------------------------------------------------------------------------------------------
// The perpendiculars of one direction w
// ---------------------------------------------------------------------------------------------

// False when no direction n perpendicular to w has a whole length: exactly when |w|^2 is no sum
// of two squares, that is, when a prime 3 (mod 4) divides it an odd number of times. (If n is
// perpendicular to w with |n| = r, then over the rationals x^2 + y^2 + z^2 splits into the form
// on the plane of n, which represents r^2 and so is <1, s>, and the form <s> along w, with
// s = |w|^2; cancelling <1> leaves <1, 1> equivalent to <s, s>, so s is a sum of two rational
// squares, and then of two whole ones.) Only small primes are tried, so true means "maybe".
template <typename Whole>
bool maybeSumOfTwoSquaresOdd(Whole s) {
    // An odd number that is 3 (mod 4) has a prime 3 (mod 4) that divides it an odd number of
    // times: a product of primes 1 (mod 4) and of squares is 1 (mod 4). This decides half the
    // numbers at once.
    if (s % 4 == 3) return false;
    static constexpr Whole primes3Mod4[] = {3, 7, 11, 19, 23, 31, 43, 47, 59, 67, 71, 79, 83, 103, 107, 127, 131};
    for (Whole p : primes3Mod4) {
        if (s % p != 0) continue;
        bool odd = false;
        do {
            s /= p;
            odd = !odd;
        } while (s % p == 0);
        if (odd) return false;
    }
    // What is left is a product of odd primes, as above.
    return s % 4 != 3;
}

bool maybeSumOfTwoSquares(uint64_t s) {
    if (s == 0) return true;
    s >>= std::countr_zero(s);
    // Most directions have a squared length below 2^32, where divisions are quicker.
    if (s <= 0xFFFFFFFFu) return maybeSumOfTwoSquaresOdd(static_cast<uint32_t>(s));
    return maybeSumOfTwoSquaresOdd(s);
}

uint64_t squaredLength(int64_t x, int64_t y, int64_t z) {
    auto square = [](int64_t v) { return static_cast<uint64_t>(v) * static_cast<uint64_t>(v); };
    return square(x) + square(y) + square(z);
}

// A direction n that suits the line's direction: n1 as n2 and n3 make it perpendicular to w,
// and the length of n.
struct Perpendicular {
    int64_t n1, n2, n3;  // the direction n
    int64_t root;        // its length, a whole number
};

// Visits in ascending (n2, n3) every direction n with n2, n3 and n1 in the given ranges, n
// perpendicular to w, n2 != n3, neither of them a component of w, and a whole length. Stops
// when `visit` returns false, and then returns false itself. w1 != 0.
//
// n1 = -(w2*n2 + w3*n3) / w1 must be whole, so for one n2 the n3 that serve form an arithmetic
// progression with step |w1| / gcd(w1, w3); and n1 within its range bounds w2*n2 + w3*n3,
// which narrows n2 first and then each progression of n3.
template <typename Visit>
bool forEachPerpendicular(int64_t w1, int64_t w2, int64_t w3, Range n1s, Range n2s, Range n3s, Visit&& visit) {
    if (n1s.lo > n1s.hi || n3s.lo > n3s.hi) return true;
    // w2*n2 + w3*n3 = -w1*n1 lies within `sums`.
    const Range sums = productsOf({-w1, -w1}, n1s);
    const int64_t lowest3 = std::min(w3 * n3s.lo, w3 * n3s.hi), highest3 = std::max(w3 * n3s.lo, w3 * n3s.hi);
    n2s = solveMultiple(w2, Wide{sums.lo} - highest3, Wide{sums.hi} - lowest3, n2s);
    if (n2s.lo > n2s.hi) return true;

    const int64_t divisor = greatestCommonDivisor(w1, w3);  // w3*n3 = -w2*n2 (mod w1) needs it to divide w2*n2
    const int64_t step = (w1 < 0 ? -w1 : w1) / divisor;
    const int64_t inverse = inverseModulo(w3 / divisor, step);
    // Only every n2Step-th n2 makes divisor divide w2*n2; from one such n2 to the next the
    // residue of n3 modulo step moves by the same amount, so no division is needed for it.
    const int64_t n2Step = divisor / greatestCommonDivisor(divisor, w2);
    const int64_t residueStep = ((-(w2 * n2Step / divisor)) % step + step) % step * inverse % step;
    int64_t n2 = firstInClass<int64_t>(n2s.lo, 0, n2Step);
    // (n2 / divisor * -w2) * inverse, reduced, stays below 2^62.
    int64_t residue = (((-w2 * n2) / divisor) % step + step) % step * inverse % step;
    for (; n2 <= n2s.hi; n2 += n2Step, residue = (residue + residueStep) % step) {
        if (n2 == w1 || n2 == w2 || n2 == w3) continue;
        const int64_t rest = -w2 * n2;  // what w3*n3 must come to, modulo w1
        const Range n3Span = solveMultiple(w3, Wide{sums.lo} + rest, Wide{sums.hi} + rest, n3s);
        if (n3Span.lo > n3Span.hi) continue;
        int64_t n3 = firstInClass(n3Span.lo, residue, step);
        // Along the progression n1 changes by the same whole amount at every step.
        int64_t n1 = -(w2 * n2 + w3 * n3) / w1;
        const int64_t n1Step = w1 > 0 ? -(w3 / divisor) : w3 / divisor;
        for (; n3 <= n3Span.hi; n3 += step, n1 += n1Step) {
            if (n3 == n2 || n3 == w1 || n3 == w2 || n3 == w3) continue;
            const int64_t root = rootIfSquare(squaredLength(n1, n2, n3));
            if (root < 0) continue;
            if (!visit(Perpendicular{n1, n2, n3, root})) return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The table search, for bounds at most 64 values wide
// ---------------------------------------------------------------------------------------------
// A set of values within the bounds is a 64-bit mask, bit v - lower standing for the value v.
// The repeated-value tests become mask tests, and the conditions "F within the bounds" and
// "R within the bounds" become masks of the allowed t and k, looked up in a table.

using Mask = uint64_t;

constexpr int kTableWidth = 64;  // widest bounds the tables serve: one bit per value

// A perpendicular of one direction w, as the table search uses it.
struct TablePerp {
    Mask uses;          // the bits of n2 and n3
    std::int8_t n1;     // first component of n
    std::int8_t n2;     // second component of n
    std::int8_t n3;     // third component of n
    std::uint8_t root;  // length of n
    std::uint8_t column1, column2, column3;  // n1 - lower, n2 - lower, n3 - lower: table columns
};


// The tables take about 34 MB of static storage, of which a search touches only what its bounds use
// (pages never touched cost nothing). They are static because the program takes nothing from
// the heap and they are too large for the stack.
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

int64_t tableSearch(Bounds b, ExerciseSink sink) {
    prepareTables(b);
    const int L = b.lower, U = b.upper, width = U - L + 1;
    const Mask all = width == 64 ? ~Mask{0} : (Mask{1} << width) - 1;
    auto bit = [L](int v) { return Mask{1} << (v - L); };
    auto multiples = [L](int a, int s) { return tables.multiples[(a - L) * kTableWidth + (s - L)]; };
    const Mask notZero = all & ~bit(0);

    // The perpendiculars that fit one (A, w, t), with the mask of their k, kept to hand them on
    // in order of k first.
    const TablePerp* hits[kTableWidth * kTableWidth];
    Mask hitK[kTableWidth * kTableWidth];

    Candidate c{};
    int64_t count = 0;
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
                    if (!t1) continue;
                    c.w1 = w1;
                    for (Mask w2s = all & ~m4; w2s; w2s &= w2s - 1) {
                        const int w2 = L + std::countr_zero(w2s);
                        const Mask m5 = m4 | bit(w2);
                        const Mask t2 = t1 & multiples(A2, w2);
                        if (!t2) continue;
                        // Only directions w with perpendiculars can give an exercise.
                        Mask w3s = tableRow(w1, w2, b) & ~m5;
                        if (!w3s) continue;
                        c.w2 = w2;
                        const int rowW = ((w1 - L) * kTableWidth + (w2 - L)) * kTableWidth - L;
                        for (; w3s; w3s &= w3s - 1) {
                            const int w3 = L + std::countr_zero(w3s);
                            const Mask m6 = m5 | bit(w3);
                            Mask ts = t2 & multiples(A3, w3) & ~m6;
                            if (!ts) continue;
                            const TablePerp* first = tables.perps + tables.first[rowW + w3];
                            const TablePerp* last = tables.perps + tables.last[rowW + w3];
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
                                auto kMask = [&](const TablePerp* p) {
                                    const Mask fits = (p->uses & m7) ? 0 : ~p->uses;
                                    return ks & fits & row1[p->column1] & row2[p->column2] & row3[p->column3];
                                };
                                if (!sink) {
                                    for (const TablePerp* p = first; p != last; ++p) count += std::popcount(kMask(p));
                                    continue;
                                }
                                int found = 0;
                                Mask anyK = 0;
                                for (const TablePerp* p = first; p != last; ++p) {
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
                                        const TablePerp& p = *hits[i];
                                        // A quotient of 0 keeps the sign of w1, as in doubles.
                                        c.n1 = p.n1 == 0 && w1 < 0 ? -0.0 : p.n1;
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
// The interval search, for bounds of any width
// ---------------------------------------------------------------------------------------------
// Every condition on one variable, given the outer ones, is a range: the t that keep F inside,
// the w2 and w3 for which some such t is left, the k that keep R inside for one n. The
// perpendiculars of a direction w are listed once and kept in a cache of fixed size; a
// direction whose list is too long for it is searched for its perpendiculars again for every
// (t, k), which is slow but exact.

// A perpendicular of one direction w, as the interval search keeps it.
struct WidePerp {
    std::int32_t n1, n2, n3;  // the direction n
    uint32_t root;            // its length, below 2^32 for 32-bit components
};

constexpr uint32_t kTooLong = 0xFFFFFFFF;      // a slot's size for a list longer than that

// Where the list of one direction lies in the cache.
struct WideSlot {
    std::int32_t w1, w2, w3;  // the direction
    std::int32_t lo, hi;      // the range of n2 and n3 the list was made for
    uint32_t epoch;           // the cache's epoch when the list was made; any other: free slot
    uint32_t start;           // its first entry in perps
    uint32_t size;            // how many entries it has, or kTooLong
};

// A cache of the perpendiculars of the directions met lately. Everything in it is dropped at
// once by starting a new epoch: for each new search, since the lists depend on the bounds, and
// whenever the room for entries runs out.
struct WideCache {
    uint32_t epoch = 0;                  // slots of this epoch are valid
    uint32_t used = 0;                   // entries of perps taken in this epoch
    WideSlot slots[kWideSlots];          // open addressing, a few probes from the hashed place
    WidePerp perps[kWidePerpCapacity];   // the lists, one after the other
};

WideCache cache;

void dropCache() {
    cache.used = 0;
    // After 2^32 epochs old slots could look new again: they are cleared instead.
    if (++cache.epoch == 0) {
        std::memset(cache.slots, 0, sizeof cache.slots);
        cache.epoch = 1;
    }
}

// Scratch for handing on the exercises of one (A, w, t) in order of k.
struct Sweep {
    uint32_t which[kLongestList];  // list entries that can give an exercise
    int64_t lo[kLongestList];      // the smallest k of each, by place in `which`
    int64_t hi[kLongestList];      // the largest k of each
    uint32_t byLo[kLongestList];   // places in `which` ordered by lo
    uint32_t byHi[kLongestList];   // places in `which` ordered by hi
    Mask active[(kLongestList + 63) / 64];  // the places whose range of k holds the current k
};

Sweep sweep;

// The cached list of the direction w (components within the bounds, w1 != 0, pairwise
// different) for n2 and n3 within `box` and n1 within the bounds `all`; sets `size` to its
// length or to kTooLong. The box is the bounds without the values at their ends that the
// current A and w take: n2 and n3 must differ from those, and at lopsided bounds leaving them
// out shrinks the list a great deal.
const WidePerp* perpendicularsOf(int64_t w1, int64_t w2, int64_t w3, Range box, Range all, uint32_t& size) {
    size = 0;
    if (!maybeSumOfTwoSquares(squaredLength(w1, w2, w3))) return nullptr;
    const uint64_t hash = (static_cast<uint64_t>(w1) * 0x9E3779B97F4A7C15u) ^
                          (static_cast<uint64_t>(w2) * 0xC2B2AE3D27D4EB4Fu) ^ (static_cast<uint64_t>(w3) * 0x165667B19E3779F9u) ^
                          (static_cast<uint64_t>(box.lo) * 0x27D4EB2F165667C5u) ^ (static_cast<uint64_t>(box.hi) * 0x94D049BB133111EBu);
    const uint32_t home = static_cast<uint32_t>(hash >> 40) & (kWideSlots - 1);
    WideSlot* slot = nullptr;
    for (uint32_t probe = 0; probe < 8; ++probe) {
        WideSlot& s = cache.slots[(home + probe) & (kWideSlots - 1)];
        if (s.epoch != cache.epoch) {
            slot = &s;
            break;
        }
        if (s.w1 == w1 && s.w2 == w2 && s.w3 == w3 && s.lo == box.lo && s.hi == box.hi) {
            size = s.size;
            return cache.perps + s.start;
        }
    }
    // Not kept: listed now, into a free slot or in place of the one at the hashed place.
    if (!slot) slot = &cache.slots[home];
    for (;;) {
        const uint32_t start = cache.used;
        uint32_t made = 0;
        const bool whole = forEachPerpendicular(w1, w2, w3, all, box, box, [&](const Perpendicular& n) {
            if (made == kLongestList || start + made == kWidePerpCapacity) return false;
            cache.perps[start + made++] = WidePerp{static_cast<std::int32_t>(n.n1), static_cast<std::int32_t>(n.n2),
                                                   static_cast<std::int32_t>(n.n3), static_cast<uint32_t>(n.root)};
            return true;
        });
        if (!whole && made < kLongestList && start > 0) {
            // The room ran out while other lists took it: they go, and this one is made again.
            // Only the list of the current direction is in use at any time.
            dropCache();
            continue;
        }
        *slot = WideSlot{static_cast<std::int32_t>(w1), static_cast<std::int32_t>(w2), static_cast<std::int32_t>(w3),
                         static_cast<std::int32_t>(box.lo), static_cast<std::int32_t>(box.hi), cache.epoch, start,
                         whole ? made : kTooLong};
        if (whole) cache.used += made;
        size = slot->size;
        return cache.perps + start;
    }
}

// The state of the interval search, shared by the steps below.
struct Walk {
    Range all;              // the bounds
    ExerciseSink sink;      // receives each exercise; null only counts
    int64_t count;          // exercises so far
    Candidate c;            // the current candidate
    int64_t used[8];        // A1, A2, A3, w1, w2, w3, t and 0: values k may not take
};

bool kIsUsed(const Walk& walk, int64_t k) {
    for (int64_t v : walk.used)
        if (v == k) return true;
    return false;
}

// Hands on one exercise: the current A, w, t and F with k and n.
void emit(Walk& walk, int64_t k, int64_t n1, int64_t n2, int64_t n3, int64_t root) {
    ++walk.count;
    if (!walk.sink) return;
    Candidate& c = walk.c;
    c.k = static_cast<double>(k);
    // A quotient of 0 keeps the sign of w1, as in doubles: (x - x) / w1 is -0 for w1 < 0.
    c.n1 = n1 == 0 && c.w1 < 0 ? -0.0 : static_cast<double>(n1);
    c.n2 = static_cast<double>(n2);
    c.n3 = static_cast<double>(n3);
    c.R1 = static_cast<double>(static_cast<int64_t>(c.F1) + k * n1);
    c.R2 = static_cast<double>(static_cast<int64_t>(c.F2) + k * n2);
    c.R3 = static_cast<double>(static_cast<int64_t>(c.F3) + k * n3);
    c.d = static_cast<double>((k < 0 ? -k : k) * root);
    walk.sink(c);
}

// The exercises of the current (A, w, t) with foot F, from the kept list of w, in order of k
// and then of the list: each entry allows one range of k, and k sweeps over those ranges.
void emitFromList(Walk& walk, const int64_t F[3], const WidePerp* list, uint32_t size) {
    const int64_t A1 = walk.used[0], A2 = walk.used[1], A3 = walk.used[2], t = walk.used[6];
    uint32_t places = 0;
    for (uint32_t i = 0; i < size; ++i) {
        const WidePerp& p = list[i];
        if (p.n2 == A1 || p.n2 == A2 || p.n2 == A3 || p.n2 == t) continue;
        if (p.n3 == A1 || p.n3 == A2 || p.n3 == A3 || p.n3 == t) continue;
        Range ks = multiplesWithin(F[0], p.n1, walk.all, walk.all);
        ks = multiplesWithin(F[1], p.n2, walk.all, ks);
        ks = multiplesWithin(F[2], p.n3, walk.all, ks);
        if (ks.lo > ks.hi) continue;
        sweep.which[places] = i;
        sweep.lo[places] = ks.lo;
        sweep.hi[places] = ks.hi;
        ++places;
    }
    if (!places) return;
    for (uint32_t j = 0; j < places; ++j) sweep.byLo[j] = sweep.byHi[j] = j;
    std::sort(sweep.byLo, sweep.byLo + places, [](uint32_t a, uint32_t b) { return sweep.lo[a] < sweep.lo[b]; });
    std::sort(sweep.byHi, sweep.byHi + places, [](uint32_t a, uint32_t b) { return sweep.hi[a] < sweep.hi[b]; });
    const uint32_t words = (places + 63) / 64;
    std::fill(sweep.active, sweep.active + words, Mask{0});

    // Every range holds k = 0 (R = F lies within the bounds), so together they cover one
    // stretch of k without a gap, which the sweep walks from its lowest k to its highest.
    uint32_t opened = 0, closed = 0;  // places whose range has begun, has ended
    int64_t k = sweep.lo[sweep.byLo[0]];
    while (closed < places) {
        while (opened < places && sweep.lo[sweep.byLo[opened]] <= k) {
            const uint32_t j = sweep.byLo[opened++];
            sweep.active[j / 64] |= Mask{1} << (j % 64);
        }
        if (!kIsUsed(walk, k))
            for (uint32_t word = 0; word < words; ++word)
                for (Mask bits = sweep.active[word]; bits; bits &= bits - 1) {
                    const WidePerp& p = list[sweep.which[word * 64 + std::countr_zero(bits)]];
                    if (p.n2 != k && p.n3 != k) emit(walk, k, p.n1, p.n2, p.n3, p.root);
                }
        while (closed < places && sweep.hi[sweep.byHi[closed]] <= k) {
            const uint32_t j = sweep.byHi[closed++];
            sweep.active[j / 64] &= ~(Mask{1} << (j % 64));
        }
        ++k;
    }
}

// The exercises of the current (A, w, t) with foot F for a direction w whose list is too long
// to keep: for every k in turn, its perpendiculars with R inside the bounds are searched anew.
void emitSearchingAnew(Walk& walk, const int64_t F[3]) {
    const int64_t A1 = walk.used[0], A2 = walk.used[1], A3 = walk.used[2], t = walk.used[6];
    const int64_t w1 = walk.used[3], w2 = walk.used[4], w3 = walk.used[5];
    for (int64_t k = walk.all.lo; k <= walk.all.hi; ++k) {
        if (kIsUsed(walk, k)) continue;
        const Range n1s = multiplesWithin(F[0], k, walk.all, walk.all);
        const Range n2s = multiplesWithin(F[1], k, walk.all, walk.all);
        const Range n3s = multiplesWithin(F[2], k, walk.all, walk.all);
        if (n2s.lo > n2s.hi) continue;
        forEachPerpendicular(w1, w2, w3, n1s, n2s, n3s, [&](const Perpendicular& n) {
            for (int64_t v : {A1, A2, A3, t, k})
                if (n.n2 == v || n.n3 == v) return true;
            emit(walk, k, n.n1, n.n2, n.n3, n.root);
            return true;
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Directions found from their perpendiculars
// ---------------------------------------------------------------------------------------------
// At lopsided bounds such as -1..100 most pairs (w2, w3) are tried in vain: once A takes -1 and
// 0, every other value is positive, so w2*n2 + w3*n3 > 0 forces n1 = -1, and the few n with
// n1 = -1 and a whole length each allow a few (w2, w3) on the line w2*n2 + w3*n3 = w1. Where the
// signs leave n1 only a few values, the pairs (w2, w3) are therefore found from the n instead:
// for each n1, the (n2, n3) that give n a whole length are listed once per search, and the
// (w2, w3) on their lines are gathered, sorted and tried in order. Every direction that has a
// perpendicular is among them; the rest of the search is unchanged.

constexpr int64_t kByPerpendicularsWidth = 2048;  // widest bounds for which n1's pairs are listed

// The pairs (n2, n3), n2 != n3, within the bounds for which n1^2 + n2^2 + n3^2 is a square, for
// a few n1, listed by ascending (n2, n3).
struct WholeLengths {
    uint32_t epoch = 0;                         // the search they were listed for
    uint32_t epochOf[kLengthSlots];             // the search each slot was listed for
    int64_t n1Of[kLengthSlots];                 // the n1 of each slot
    uint32_t start[kLengthSlots];               // its first pair in `pairs`
    uint32_t size[kLengthSlots];                // how many pairs it has
    uint32_t nextSlot = 0;                      // the slot to list into next, in turn
    uint32_t used = 0;                          // pairs taken
    // (n2, n3) of every slot, one slot after the other, with the step |n3| / gcd(n2, n3) of the
    // w2 on its line and the inverse of n2 / gcd(n2, n3) modulo that step.
    std::int32_t pairs[kLengthPairCapacity][4];
};

WholeLengths lengths;

// The directions gathered for one (A, w1): (w2 - lower) * 2^32 + (w3 - lower), so that their
// order is that of (w2, w3).
uint64_t directions[kDirectionCapacity];

// Lists the pairs of n1 into `lengths.pairs` from `start` on; false if they run past its end.
bool listPairs(int64_t n1, Range all, uint32_t start, uint32_t& end) {
    end = start;
    for (int64_t n2 = all.lo; n2 <= all.hi; ++n2)
        for (int64_t n3 = all.lo; n3 <= all.hi; ++n3) {
            // With n1 = 0 a 0 in n2 or n3 would force the matching component of w to 0 too,
            // which then repeats it: such pairs never serve and are left out.
            if (n1 == 0 && (n2 == 0 || n3 == 0)) continue;
            if (n2 == n3 || rootIfSquare(squaredLength(n1, n2, n3)) < 0) continue;
            if (end == kLengthPairCapacity) return false;
            const int64_t divisor = n3 == 0 ? n2 : greatestCommonDivisor(n2, n3);
            const int64_t step = n3 == 0 ? 1 : (n3 < 0 ? -n3 : n3) / divisor;
            std::int32_t* pair = lengths.pairs[end++];
            pair[0] = static_cast<std::int32_t>(n2);
            pair[1] = static_cast<std::int32_t>(n3);
            pair[2] = static_cast<std::int32_t>(step);
            pair[3] = static_cast<std::int32_t>(inverseModulo(n3 == 0 ? 0 : n2 / divisor, step));
        }
    return true;
}

// The pairs of n1 for the bounds `all` (at most kByPerpendicularsWidth wide); null if they do
// not fit even into empty storage.
const std::int32_t (*pairsOf(int64_t n1, Range all, uint32_t& size))[4] {
    for (int i = 0; i < kLengthSlots; ++i)
        if (lengths.epochOf[i] == lengths.epoch && lengths.n1Of[i] == n1) {
            size = lengths.size[i];
            return size == kTooLong ? nullptr : lengths.pairs + lengths.start[i];
        }
    const uint32_t slot = lengths.nextSlot;
    lengths.nextSlot = (slot + 1) % kLengthSlots;
    uint32_t end;
    if (!listPairs(n1, all, lengths.used, end)) {
        // Full: the pairs of every n1 go, and these are listed again into the empty storage.
        std::fill(std::begin(lengths.epochOf), std::end(lengths.epochOf), 0u);
        lengths.used = 0;
        if (!listPairs(n1, all, 0, end)) end = kTooLong;
    }
    lengths.epochOf[slot] = lengths.epoch;
    lengths.n1Of[slot] = n1;
    lengths.start[slot] = lengths.used;
    size = lengths.size[slot] = end == kTooLong ? kTooLong : end - lengths.used;
    if (end == kTooLong) return nullptr;
    lengths.used = end;
    return lengths.pairs + lengths.start[slot];
}

// The negative values, the 0 and the positive values of `r`, those that it has. Within one
// such part a product has one sign, which is what lets ranges of products say something.
int signParts(Range r, Range parts[3]) {
    int count = 0;
    if (r.lo <= -1) parts[count++] = {r.lo, std::min<int64_t>(r.hi, -1)};
    if (r.lo <= 0 && 0 <= r.hi) parts[count++] = {0, 0};
    if (r.hi >= 1) parts[count++] = {std::max<int64_t>(r.lo, 1), r.hi};
    return count;
}

constexpr int kMostN1 = 8;            // most values of n1 whose pairs are followed for one (A, w1)
constexpr int64_t kFewDirections = 16;       // directions that are always tried one by one
constexpr int64_t kDirectionCost = 8;        // trying a direction costs about this many pairs

// Gathers into `directions`, sorted and each once, every (w2, w3) of w2s x w3s for which some
// n with n1 within `all`, n2 and n3 within `box` and a whole length is perpendicular to w (and
// possibly some others). Returns how many, or -1 if that is not worth it or does not fit: then
// every pair must be tried.
//
// The pairs (w2, w3) are split by the signs of w2 and w3 into up to nine blocks, and n2, n3 by
// theirs. In one block and for one choice of signs of n2 and n3, w2*n2 + w3*n3 = -w1*n1 bounds
// n1 to a range; where every such range is short, the block's directions are found from the
// pairs of those n1; a block where some range is long has all its directions tried.
int64_t gatherDirections(int64_t w1, Range w2s, Range w3s, Range box, Range all) {
    if (all.hi - all.lo + 1 > kByPerpendicularsWidth) return -1;
    // What trying every direction costs, counted in pairs followed (measured: trying one costs
    // about as much as following eight pairs). A few directions are tried sooner than the
    // blocks below are weighed.
    const int64_t directionsToTry = (w2s.hi - w2s.lo + 1) * (w3s.hi - w3s.lo + 1);
    if (directionsToTry < kFewDirections) return -1;
    const int64_t budget = kDirectionCost * directionsToTry;
    Range w2Parts[3], w3Parts[3], nParts[3];
    const int w2Count = signParts(w2s, w2Parts), w3Count = signParts(w3s, w3Parts), nCount = signParts(box, nParts);
    int64_t n1Values[kMostN1];  // the n1 whose pairs are followed
    int n1Count = 0;
    Range wholeBlocks[9][2];  // blocks whose directions are all tried: their w2 and w3
    int wholeCount = 0;
    int64_t cost = 0;
    for (int i = 0; i < w2Count; ++i)
        for (int j = 0; j < w3Count; ++j) {
            const Range& w2Part = w2Parts[i];
            const Range& w3Part = w3Parts[j];
            const int64_t area = (w2Part.hi - w2Part.lo + 1) * (w3Part.hi - w3Part.lo + 1);
            int64_t blockN1[kMostN1];
            int blockCount = 0;
            bool shortRanges = true;
            for (int p = 0; p < nCount && shortRanges; ++p)
                for (int q = 0; q < nCount && shortRanges; ++q) {
                    const Range two = productsOf(w2Part, nParts[p]), three = productsOf(w3Part, nParts[q]);
                    const Range n1s = solveMultiple(-w1, Wide{two.lo} + three.lo, Wide{two.hi} + three.hi, all);
                    for (int64_t n1 = n1s.lo; n1 <= n1s.hi && shortRanges; ++n1) {
                        if (std::find(blockN1, blockN1 + blockCount, n1) != blockN1 + blockCount) continue;
                        if (blockCount == kMostN1) shortRanges = false;
                        else blockN1[blockCount++] = n1;
                    }
                }
            if (!shortRanges) {
                wholeBlocks[wholeCount][0] = w2Part;
                wholeBlocks[wholeCount++][1] = w3Part;
                // Where most directions must be tried anyway, gathering them gains nothing.
                cost += kDirectionCost * area;
                if (2 * cost > budget) return -1;
                continue;
            }
            for (int k = 0; k < blockCount; ++k) {
                if (std::find(n1Values, n1Values + n1Count, blockN1[k]) != n1Values + n1Count) continue;
                if (n1Count == kMostN1) return -1;
                n1Values[n1Count++] = blockN1[k];
            }
        }
    // Following the pairs of every n1 once serves all blocks that need it.
    for (int k = 0; k < n1Count; ++k) {
        uint32_t size;
        if (!pairsOf(n1Values[k], all, size)) return -1;
        cost += size;
    }
    if (cost > budget) return -1;

    int64_t gathered = 0;
    auto add = [&](int64_t w2, int64_t w3) {
        if (gathered == kDirectionCapacity) return false;
        directions[gathered++] = (static_cast<uint64_t>(w2 - all.lo) << 32) | static_cast<uint64_t>(w3 - all.lo);
        return true;
    };
    for (int k = 0; k < wholeCount; ++k)
        for (int64_t w2 = wholeBlocks[k][0].lo; w2 <= wholeBlocks[k][0].hi; ++w2)
            for (int64_t w3 = wholeBlocks[k][1].lo; w3 <= wholeBlocks[k][1].hi; ++w3)
                if (!add(w2, w3)) return -1;

    // Within these bounds every value is below 2^12 in size and every product below 2^24, so
    // 32-bit arithmetic does, whose divisions are several times quicker.
    const int w2lo = static_cast<int>(w2s.lo), w2hi = static_cast<int>(w2s.hi);
    const int w3lo = static_cast<int>(w3s.lo), w3hi = static_cast<int>(w3s.hi);
    const int boxLo = static_cast<int>(box.lo), boxHi = static_cast<int>(box.hi);
    for (int k = 0; k < n1Count; ++k) {
        const int target = static_cast<int>(-w1 * n1Values[k]);  // w2*n2 + w3*n3 must come to this
        uint32_t size;
        // Listed above already, unless listing others pushed them out: then listed again.
        const std::int32_t(*list)[4] = pairsOf(n1Values[k], all, size);
        for (uint32_t i = 0; i < size; ++i) {
            const int n2 = list[i][0], n3 = list[i][1];
            if (n2 < boxLo || n2 > boxHi || n3 < boxLo || n3 > boxHi) continue;
            if (n2 == 0 || n3 == 0) {
                // One of w2, w3 is fixed and the other free. A fixed 0 would equal the 0 in n,
                // as would a fixed value equal to the other component of n.
                const int other = n2 == 0 ? n3 : n2;
                const int fixed = target / other;
                if (target % other != 0 || fixed == 0 || fixed == other) continue;
                if (n2 == 0 ? (fixed < w3lo || fixed > w3hi) : (fixed < w2lo || fixed > w2hi)) continue;
                for (int w = n2 == 0 ? w2lo : w3lo; w <= (n2 == 0 ? w2hi : w3hi); ++w)
                    if (!(n2 == 0 ? add(w, fixed) : add(fixed, w))) return -1;
                continue;
            }
            // The w2 whose w3 = (target - w2*n2) / n3 lies within w3s, then those for which it
            // is whole: a progression with step |n3| / gcd(n2, n3).
            const int low = target - std::max(n3 * w3lo, n3 * w3hi), high = target - std::min(n3 * w3lo, n3 * w3hi);
            // Most pairs fail already here, without a division.
            if (std::max(n2 * w2lo, n2 * w2hi) < low || std::min(n2 * w2lo, n2 * w2hi) > high) continue;
            // A line through 0 (n1 = 0) meets the other directions only where w2 and w3 have
            // the signs of n3 and -n2, or the opposite ones.
            if (target == 0 && (n2 > 0) == (n3 > 0) && ((w2lo >= 0 && w3lo >= 0) || (w2hi <= 0 && w3hi <= 0)))
                continue;
            const int step = list[i][2], divisor = (n3 < 0 ? -n3 : n3) / step;
            if (target % divisor != 0) continue;
            const int first = std::max(w2lo, n2 > 0 ? ceilDiv(low, n2) : ceilDiv(high, n2));
            const int last = std::min(w2hi, n2 > 0 ? floorDiv(high, n2) : floorDiv(low, n2));
            if (first > last) continue;
            const int residue = static_cast<int>(static_cast<int64_t>(((target / divisor) % step + step) % step) * list[i][3] % step);
            for (int w2 = firstInClass(first, residue, step); w2 <= last; w2 += step) {
                const int w3 = (target - w2 * n2) / n3;
                // Lines through 0 (n1 = 0) all hold w2 = w3 = 0, which can never serve.
                if (w2 != w3 && !add(w2, w3)) return -1;
            }
        }
    }
    std::sort(directions, directions + gathered);
    return std::unique(directions, directions + gathered) - directions;
}

// ---------------------------------------------------------------------------------------------
// The interval search itself
// ---------------------------------------------------------------------------------------------

int64_t intervalSearch(Bounds b, ExerciseSink sink) {
    dropCache();
    ++lengths.epoch;
    Walk walk{{b.lower, b.upper}, sink, 0, Candidate{}, {}};
    const Range all = walk.all;
    int64_t* v = walk.used;  // A1, A2, A3, w1, w2, w3, t: the loop variables
    Candidate& c = walk.c;
    // True if the value at v[i] repeats one before it.
    auto repeats = [v](int i) {
        for (int j = 0; j < i; ++j)
            if (v[j] == v[i]) return true;
        return false;
    };
    v[7] = 0;  // k may not be 0 either
    // The t of a range that are taken by A, w or 0 are cut from its ends, so that the
    // directions worth trying, which follow from the t nearest to 0, are no more than needed.
    auto cutT = [v](Range ts, int level) {
        const int64_t taken[7] = {0, v[0], v[1], v[2], v[3], v[4], v[5]};
        return trimmed(ts, taken, level + 1);
    };

    Range t1{}, t2{};  // the t that keep F inside once w1, once w1 and w2 are set
    Range sums{};      // what w2*n2 + w3*n3 = -w1*n1 can come to with n1 within the bounds
    Range w3s{};       // the w3 worth trying once w2 is set

    // Sets w3, given A, w1 and w2, and hands on its exercises.
    auto tryW3 = [&](int64_t w3) {
        v[5] = w3;
        if (repeats(5)) return;
        const Range t3 = cutT(multiplesWithin(v[2], v[5], all, t2), 6);
        if (t3.lo > t3.hi) return;
        const Range box = trimmed(all, v, 6);
        uint32_t size;
        const WidePerp* list = perpendicularsOf(v[3], v[4], v[5], box, all, size);
        if (size == 0) return;
        c.w3 = static_cast<double>(v[5]);
        for (v[6] = t3.lo; v[6] <= t3.hi; ++v[6]) {
            if (v[6] == 0 || repeats(6)) continue;
            const int64_t F[3] = {v[0] + v[6] * v[3], v[1] + v[6] * v[4], v[2] + v[6] * v[5]};
            c.t = static_cast<double>(v[6]);
            c.F1 = static_cast<double>(F[0]);
            c.F2 = static_cast<double>(F[1]);
            c.F3 = static_cast<double>(F[2]);
            if (size == kTooLong) emitSearchingAnew(walk, F);
            else emitFromList(walk, F, list, size);
        }
    };
    // Sets w2, given A and w1, and the w3 worth trying with it; false if none are.
    auto tryW2 = [&](int64_t w2) {
        v[4] = w2;
        if (repeats(4)) return false;
        t2 = cutT(multiplesWithin(v[1], v[4], all, t1), 5);
        if (t2.lo > t2.hi) return false;
        const Range free2 = trimmed(all, v, 5);
        if (free2.lo > free2.hi) return false;
        c.w2 = static_cast<double>(v[4]);
        const Range products2 = productsOf({v[4], v[4]}, free2);
        w3s = directionsWithin(v[2], t2, all, free2);
        w3s = factorsReaching(w3s, free2, Wide{sums.lo} - products2.hi, Wide{sums.hi} - products2.lo);
        return w3s.lo <= w3s.hi;
    };

    for (v[0] = all.lo; v[0] <= all.hi; ++v[0]) {
        c.A1 = static_cast<double>(v[0]);
        for (v[1] = all.lo; v[1] <= all.hi; ++v[1]) {
            if (repeats(1)) continue;
            c.A2 = static_cast<double>(v[1]);
            for (v[2] = all.lo; v[2] <= all.hi; ++v[2]) {
                if (repeats(2)) continue;
                c.A3 = static_cast<double>(v[2]);
                for (v[3] = all.lo; v[3] <= all.hi; ++v[3]) {
                    if (v[3] == 0 || repeats(3)) continue;
                    t1 = cutT(multiplesWithin(v[0], v[3], all, all), 4);
                    if (t1.lo > t1.hi) continue;
                    c.w1 = static_cast<double>(v[3]);
                    // w2*n2 + w3*n3 = -w1*n1 with n1 within the bounds, and w2, w3, n2, n3 all
                    // differ from A and w1: that bounds w2, and once w2 is known, w3.
                    const int64_t w1 = v[3];
                    sums = productsOf({-w1, -w1}, all);
                    const Range free1 = trimmed(all, v, 4);
                    if (free1.lo > free1.hi) continue;
                    const Range products3 = productsOf(free1, free1);
                    Range w2s = directionsWithin(v[1], t1, all, free1);
                    w2s = factorsReaching(w2s, free1, Wide{sums.lo} - products3.hi, Wide{sums.hi} - products3.lo);
                    if (w2s.lo > w2s.hi) continue;

                    // The n1 that the signs of w2, w3, n2 and n3 leave, and whether finding
                    // (w2, w3) from the perpendiculars is the shorter way.
                    const Range anyW3 = directionsWithin(v[2], t1, all, free1);
                    if (anyW3.lo > anyW3.hi) continue;
                    const int64_t gathered = gatherDirections(w1, w2s, anyW3, free1, all);
                    if (gathered < 0) {
                        for (int64_t w2 = w2s.lo; w2 <= w2s.hi; ++w2)
                            if (tryW2(w2))
                                for (int64_t w3 = w3s.lo; w3 <= w3s.hi; ++w3) tryW3(w3);
                        continue;
                    }
                    bool w2Serves = false;
                    for (int64_t i = 0; i < gathered; ++i) {
                        const int64_t w2 = all.lo + static_cast<int64_t>(directions[i] >> 32);
                        const int64_t w3 = all.lo + static_cast<int64_t>(directions[i] & 0xFFFFFFFFu);
                        if (i == 0 || w2 != v[4]) w2Serves = tryW2(w2);
                        // tryW3 changes only v[5] and v[6]: v[4] still holds this w2.
                        if (w2Serves && w3s.lo <= w3 && w3 <= w3s.hi) tryW3(w3);
                    }
                }
            }
        }
    }
    return walk.count;
}

}  // namespace

std::int64_t searchExercisesByIntervals(Bounds bounds, ExerciseSink sink) {
    if (!admitsExercises(bounds)) return 0;
    return intervalSearch(bounds, sink);
}

std::int64_t searchExercises(Bounds bounds, ExerciseSink sink) {
    if (!admitsExercises(bounds)) return 0;
    if (int64_t{bounds.upper} - bounds.lower + 1 <= kTableWidth) return tableSearch(bounds, sink);
    return intervalSearch(bounds, sink);
}
